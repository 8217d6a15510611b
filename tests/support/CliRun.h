#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

// kelvarn-cli run as a script runs it, against a data folder of the test's own.
namespace kelvarn::testcli {

struct CliResult {
    bool finished = false; // false when it did not end in time (it is killed then)
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // The lines of standard output, without the final line break.
    QList<QByteArray> outLines() const;
};

QString cliPath();

// The arguments of a workspace command of a test user: --data-dir DIR COMMAND --uid U
// --workspace ID ARGS.
QStringList workspaceArgs(const QString& dataDir, const QString& command,
                          const QStringList& args = {});

// The workspace database those arguments open.
QString workspaceDatabasePath(const QString& dataDir);

// Makes words the local sensitive-word list of the data folder, as a sync with the backend
// leaves it; the commands load it as the program does at start.
void storeSensitiveWords(const QString& dataDir, const QStringList& words);

// Checks a refusal: the exit code, the message on standard error and nothing on standard output.
void expectRefused(const CliResult& result, int exitCode, const QByteArray& message,
                   const std::string& what);

// The bytes of a file a command wrote; "<missing>" when there is none.
QByteArray fileBytes(const QString& path);

// Starts the process and runs the event loop until it has ended, at most timeoutMs; input goes
// to its standard input, which is then closed.
CliResult runCli(QProcess& process, const QStringList& args, const QByteArray& input = {},
                 int timeoutMs = 60000);
CliResult runCli(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 60000);

// Runs the event loop until the process has ended, at most timeoutMs.
bool waitForEnd(QProcess& process, int timeoutMs);

} // namespace kelvarn::testcli
