#pragma once

#include "files/ExportFormat.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace kelvarn {
class WorkspaceDatabase;
}

namespace kelvarn::cli {

// A malformed command line: the command prints its usage and exits with 2.
class UsageError : public std::runtime_error {
public:
    UsageError()
        : std::runtime_error("usage") {}
};

// Option reading: each value option takes the next argument. Malformed options throw UsageError.
class Options {
public:
    explicit Options(QStringList args)
        : args_(std::move(args)) {}

    bool flag(const QString& name) { return args_.removeAll(name) > 0; }
    std::optional<QString> value(const QString& name);
    QStringList values(const QString& name);
    std::optional<int> optionalNumber(const QString& name);
    int number(const QString& name, int fallback) {
        return optionalNumber(name).value_or(fallback);
    }
    // The number of an option that takes one of a few values, fallback when absent; throws
    // ArgumentError naming the values for any other.
    int choice(const QString& name, int fallback, const QList<int>& allowed);
    // The arguments left; refuses any other option.
    QStringList rest() const;

private:
    QStringList args_;
};

// --format txt|csv, which must be given; throws ArgumentError for any other format.
ExportFormat formatOption(Options& options);

// Points suffixes at other servers, on top of the built-in tables, as the options
// --whois SUFFIX=HOST[:PORT] and --rdap SUFFIX=URL ask (a relay of the user's, a test fake).
void installServerOverrides(Options& options);

// A command over one workspace, given the open workspace and the arguments after the workspace
// options; returns the exit code.
using WorkspaceBody = std::function<QCoro::Task<int>(WorkspaceDatabase& workspace, QStringList)>;

// Runs a command whose arguments start with "--uid U --workspace ID" (in either order): the
// workspace is claimed under its lock and opened for as long as body runs, then closed and
// released. A UsageError prints usage and gives 2; any other failure prints name + " failed: "
// and the reason and gives 1.
QCoro::Task<int> runInWorkspace(QStringList args, QString name, QString usage, WorkspaceBody body);

} // namespace kelvarn::cli
