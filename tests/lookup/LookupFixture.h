/*
 * Sets up a shared harness for lookup tests. Two fake WHOIS servers, one for the registry and one
 * for the registrar, and a fake RDAP server start on loopback before each test. The process-wide
 * referral port is pointed at the registrar, so a referral that names only a host reaches it.
 * TearDown puts back the built-in suffix tables and the default referral port, because both are
 * global and would otherwise leak into later tests. Tests call route first, then script the
 * servers, then call lookup, which blocks until lookupDomain finishes.
 */
#pragma once

#include "fakes/FakeRdapServer.h"
#include "fakes/FakeWhoisServer.h"
#include "lookup/LookupDomain.h"
#include "lookup/LookupTables.h"
#include "lookup/WhoisServerAddress.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

// Two WHOIS servers (registry and registrar) and one RDAP server on loopback, with the suffix
// tables pointing at them and registrar referrals asked on the registrar's port.
struct LookupFixture : testing::Test {
    kelvarn::fakes::FakeWhoisServer registry;
    kelvarn::fakes::FakeWhoisServer registrar;
    kelvarn::fakes::FakeRdapServer rdap;

    void SetUp() override {
        ASSERT_TRUE(registry.listen());
        ASSERT_TRUE(registrar.listen());
        ASSERT_TRUE(rdap.listen());
        // referralPort is static, so it must be set after listen() has picked the registrar's
        // port.
        kelvarn::WhoisServerAddress::referralPort = registrar.port();
    }
    void TearDown() override {
        kelvarn::LookupTables::install(kelvarn::LookupTables::builtIn());
        kelvarn::WhoisServerAddress::referralPort = kelvarn::WhoisServerAddress::DefaultPort;
    }

    static void route(const QStringList& suffixes, const QString& whoisServer,
                      const QString& rdapUrl) {
        QList<kelvarn::SuffixSetting> settings;
        for (const QString& suffix : suffixes)
            settings.append({QLatin1Char('.') + suffix, whoisServer, rdapUrl});
        kelvarn::installSuffixTables(settings);
    }
    static kelvarn::LookupResult lookup(const QString& domain) {
        return awaitTask(kelvarn::lookupDomain(domain));
    }
    static kelvarn::fakes::WhoisScript reply(QByteArray text) {
        return {kelvarn::fakes::WhoisScript::Behaviour::Reply, std::move(text), 0};
    }
};
