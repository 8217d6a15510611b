// The separation command of kelvarn-cli: names one per line in, the names that meet the
// conditions one per line out, decided by the same function as the separation page.
#include "CliCommand.h"

#include "separation/SeparateDomains.h"
#include "storage/TextLines.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

using namespace kelvarn;

namespace {

// The whole text must parse as an int: "12x" or "" give none.
std::optional<int> readNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

struct SeparateOptions {
    SeparationRequest request; // without the names, which come from the file
    QString path;              // empty for standard input
};

// None when the options are malformed.
std::optional<SeparateOptions> readSeparateOptions(const QStringList& args) {
    SeparateOptions options;
    SeparationRequest& request = options.request;
    QString& path = options.path;
    // An argument not starting with "--" is the input path; a second one makes the options
    // malformed.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!arg.startsWith(u"--")) {
            if (!path.isEmpty())
                return std::nullopt;
            path = arg;
            continue;
        }
        // Every option needs a following value; an option at the end makes the options malformed.
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString& value = args.at(++i);
        if (arg == u"--exclude") {
            // --exclude and --tld take the raw text, and a later one overwrites an earlier one.
            request.excludeChar = value;
        } else if (arg == u"--tld") {
            request.domainsTld = value;
        } else {
            // The value is parsed before the option name is checked, so an unknown option is
            // rejected whether its value is numeric or not.
            const std::optional<int> number = readNumber(value);
            if (!number)
                return std::nullopt;
            // --class may repeat and each value is appended; --min and --max keep the last.
            if (arg == u"--class")
                request.classTypes.append(*number);
            else if (arg == u"--min")
                request.minLength = *number;
            else if (arg == u"--max")
                request.maxLength = *number;
            else
                return std::nullopt;
        }
    }
    return options;
}

QCoro::Task<int> separate(QStringList args) {
    std::optional<SeparateOptions> options = readSeparateOptions(args);
    if (!options) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli separate [--class N]... [--exclude TEXT] "
                                     "[--min N] [--max N] [--tld TEXT] [FILE]"));
        // Malformed options give 2, unreadable input gives 1.
        co_return 2;
    }
    const std::optional<QByteArray> input = cli::readInput(options->path);
    if (!input)
        co_return 1;
    // The names are the trimmed lines of the input, decoded as UTF-8.
    options->request.domains = trimmedLines(QString::fromUtf8(*input));
    // separateDomains runs on Qt's thread pool with the request moved in; the names are printed in
    // the order it returns them.
    QFuture<QStringList> work = QtConcurrent::run(separateDomains, std::move(options->request));
    const QStringList names = co_await work;
    for (const QString& name : names)
        cli::printOut(name);
    co_return 0;
}

const cli::CommandRegistration separateCommand(
    "separate", "separate [--class N]... [--exclude TEXT] [--min N] [--max N] [--tld TEXT] [FILE]",
    separate);

} // namespace
