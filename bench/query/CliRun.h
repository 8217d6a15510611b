#pragma once

#include <QByteArray>
#include <QStringList>

namespace kelvarn::bench {

struct CliRun {
    bool succeeded = false;
    double peakMb = 0;
    double seconds = 0;
    QByteArray output; // standard output
};

// Runs kelvarn-cli with the arguments to its end. Its peak memory is read from its own /proc
// entry while it runs: the rusage figure of children would also count this process's memory,
// which a forked child holds until it starts the program.
CliRun runCli(const QStringList& args);

// The arguments that open the bench workspace of the application folder dataDir for the query
// command.
QStringList queryArgs(const QString& dataDir);

// Writes the names to a file in dir and adds them to the bench workspace's query list through
// the command line; false when that failed.
bool addThroughCli(const QString& dataDir, const QStringList& names);

} // namespace kelvarn::bench
