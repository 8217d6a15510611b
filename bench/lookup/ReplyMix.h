#pragma once

#include "RegistryReplyFiles.h"
#include "ReplyFiles.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

// Registry and registrar replies of the test suite, each followed by a registry's terms of use
// so that the mix averages about 3 KB a reply, as live replies do.
struct MixedReply {
    QByteArray bytes;
    QString suffix;
};

inline QList<MixedReply> replyMix() {
    static const QByteArray terms = [] {
        QByteArray text = "\r\nTERMS OF USE: You are not authorized to access or query our Whois "
                          "database through the use of electronic processes that are high-volume "
                          "and automated except as reasonably necessary to register domain names "
                          "or modify existing registrations; the Data in the Whois database is "
                          "provided for information purposes only.\r\n";
        return text.repeated(8);
    }();
    const std::pair<const char*, const char*> files[] = {
        {"com-registry.txt", "com"},   {"com-registrar.txt", "com"},  {"com-not-found.txt", "com"},
        {"cn-registered.txt", "cn"},   {"cn-not-found.txt", "cn"},    {"top-registered.txt", "top"},
        {"top-not-found.txt", "top"},  {"xyz-registered.txt", "xyz"}, {"xyz-not-found.txt", "xyz"},
        {"org-rate-limit.txt", "org"},
    };
    QList<MixedReply> mix;
    for (const auto& [name, suffix] : files)
        mix.append({replyBytes(name) + terms, QString::fromUtf8(suffix)});
    return mix;
}

// Every kept reply of the registries whose own texts and layouts the second reading knows.
inline QList<MixedReply> registryReplyMix() {
    QList<MixedReply> mix;
    for (const QString& file :
         QDir(registryReplyPath(QString())).entryList({QStringLiteral("*.txt")}))
        mix.append({registryBytes(file), file.left(file.indexOf(u'-'))});
    return mix;
}
