// Lookup commands of kelvarn-cli: to-ascii, parse-whois, suffix-info and lookup. Their output
// formats are read by scripts and checks; keep them stable.
#include "CliCommand.h"

#include "lookup/DomainFormatError.h"
#include "lookup/DomainName.h"
#include "lookup/LookupDomain.h"
#include "lookup/LookupTables.h"
#include "lookup/SuffixServerSuggestion.h"
#include "lookup/WhoisReplyReader.h"
#include "storage/JsonText.h"

#include <QJsonObject>

#include <optional>
#include <vector>

using namespace kelvarn;

namespace {

QCoro::Task<int> toAscii(QStringList names) {
    // With no names, the usage line is printed and the exit code is 2.
    if (names.isEmpty()) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli to-ascii NAME..."));
        co_return 2;
    }
    for (const QString& name : names) {
        try {
            cli::printOut(toAsciiDomain(name));
        } catch (const DomainFormatError& error) {
            // Errors go to standard output too, so the output has one line for each name, in
            // order. The exit code stays 0.
            cli::printOut(QStringLiteral("error: ") + error.message());
        }
    }
    co_return 0;
}

QCoro::Task<int> parseWhois(QStringList args) {
    QString suffix;
    QString path;
    bool valid = true;
    // The loop stops at the first invalid argument.
    for (qsizetype i = 0; i < args.size() && valid; ++i) {
        // --suffix takes the next argument as its value, normalized by LookupTables::key.
        if (args.at(i) == u"--suffix" && i + 1 < args.size())
            suffix = LookupTables::key(args.at(++i));
        else if (path.isEmpty() && !args.at(i).startsWith(u"--"))
            path = args.at(i);
        else
            valid = false;
    }
    // The suffix is required.
    if (!valid || suffix.isEmpty()) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli parse-whois --suffix S [FILE]"));
        co_return 2;
    }
    // With no path, the reply is read from standard input.
    const std::optional<QByteArray> input = cli::readInput(path);
    if (!input)
        co_return 1;
    const QString reply = decodeWhoisReply(*input);
    // The reply is decoded and then read as a lookup would read it for that suffix.
    cli::printOut(compactJson(readWhoisReply(reply, suffix).toJson()));
    co_return 0;
}

QCoro::Task<int> suffixInfo(QStringList suffixes) {
    if (suffixes.isEmpty()) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli suffix-info SUFFIX..."));
        co_return 2;
    }
    for (const QString& suffix : suffixes) {
        const SuffixServerSuggestion servers = suggestSuffixServers(suffix);
        // The printed suffix is the normalized key, not the text as typed.
        cli::printOut(compactJson(QJsonObject{{QStringLiteral("suffix"), LookupTables::key(suffix)},
                                              {QStringLiteral("whoisServer"), servers.whoisServer},
                                              {QStringLiteral("rdapBase"), servers.rdapBase}}));
    }
    co_return 0;
}

struct LookupOptions {
    // The defaults are the built-in tables and 10 lookups at once.
    LookupTables tables = LookupTables::builtIn();
    int concurrency = 10;
    QStringList names;
};

// Reads the lookup options; none when they are malformed.
std::optional<LookupOptions> readLookupOptions(const QStringList& args) {
    LookupOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool takesValue = arg == u"--whois" || arg == u"--rdap" || arg == u"--concurrency";
        if (!takesValue) {
            options.names.append(arg);
            continue;
        }
        // An option at the end with no value makes the options malformed.
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString value = args.at(++i);
        if (arg == u"--concurrency") {
            bool ok = false;
            options.concurrency = value.toInt(&ok);
            // The concurrency must be an integer of at least 1: "0" and "abc" are both refused.
            if (!ok || options.concurrency < 1)
                return std::nullopt;
            continue;
        }
        // Each override edits this command's copy of the tables. A value the tables refuse makes
        // the options malformed.
        const bool applied = arg == u"--whois" ? options.tables.overrideWhoisServer(value)
                                               : options.tables.overrideRdapBase(value);
        if (!applied)
            return std::nullopt;
    }
    // At least one name is required.
    if (options.names.isEmpty())
        return std::nullopt;
    return options;
}

// Runs lookups of all names, at most `concurrency` at once, and prints each result in input
// order as soon as every earlier one is printed.
class LookupBatch {
public:
    explicit LookupBatch(QStringList names)
        : m_names(std::move(names))
        , m_results(static_cast<size_t>(m_names.size())) {}

    QCoro::Task<> run(int concurrency) {
        std::vector<QCoro::Task<>> workers;
        // At most min(concurrency, names) workers start: 3 names with concurrency 10 give 3
        // workers.
        for (int i = 0; i < concurrency && i < m_names.size(); ++i)
            workers.push_back(work());
        // The workers are awaited in turn, and run ends only when every one has finished.
        for (auto& worker : workers)
            co_await worker;
    }

private:
    QCoro::Task<> work() {
        while (m_next < m_names.size()) {
            // The index is claimed before the await, so two workers never take the same name.
            const qsizetype index = m_next++;
            // The task is made apart from the co_await: GCC 12 releases the by-value arguments
            // of a coroutine twice when its call is part of the co_await expression.
            QCoro::Task<LookupResult> lookup = lookupDomain(m_names.at(index));
            // The result goes into the name's own slot, whichever worker finishes first.
            m_results[static_cast<size_t>(index)] = co_await std::move(lookup);
            printReady();
        }
    }

    void printReady() {
        // Results are printed from m_printed onward while each slot is filled. If result 2 arrives
        // while result 0 is still pending, nothing prints. Once 0 arrives, 0, 1 (if done) and 2
        // print together.
        while (m_printed < m_names.size() && m_results[static_cast<size_t>(m_printed)]) {
            auto& result = m_results[static_cast<size_t>(m_printed)];
            QJsonObject object = result->toJson();
            // The domain key carries the name exactly as given on the command line.
            object.insert(QStringLiteral("domain"), m_names.at(m_printed));
            cli::printOut(compactJson(object));
            // Each printed result is freed at once. Its slot is never checked again because
            // m_printed has moved past it.
            result.reset();
            ++m_printed;
        }
    }

    QStringList m_names;
    std::vector<std::optional<LookupResult>> m_results;
    qsizetype m_next = 0;
    qsizetype m_printed = 0;
};

QCoro::Task<int> lookup(QStringList args) {
    std::optional<LookupOptions> options = readLookupOptions(args);
    if (!options) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli lookup [--whois SUFFIX=SERVER]... "
                                     "[--rdap SUFFIX=URL]... [--concurrency N] NAME..."));
        co_return 2;
    }
    // The tables, overrides included, are installed before any lookup starts.
    LookupTables::install(std::move(options->tables));
    LookupBatch batch(std::move(options->names));
    co_await batch.run(options->concurrency);
    // The exit code is 0 even when lookups fail, because each failure is printed in its own result
    // line.
    co_return 0;
}

const cli::CommandRegistration
    toAsciiCommand("to-ascii", "to-ascii NAME...            the ASCII (Punycode) form of each name",
                   toAscii);
const cli::CommandRegistration
    parseWhoisCommand("parse-whois",
                      "parse-whois --suffix S [FILE] read a WHOIS reply as a lookup would",
                      parseWhois);
const cli::CommandRegistration
    suffixInfoCommand("suffix-info",
                      "suffix-info SUFFIX...       the registry's WHOIS server and RDAP base",
                      suffixInfo);
const cli::CommandRegistration lookupCommand(
    "lookup", "lookup [--whois SUFFIX=SERVER]... [--rdap SUFFIX=URL]... [--concurrency N] NAME...",
    lookup);

} // namespace
