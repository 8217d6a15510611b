#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelvarn::cli {

// A sub-command of kelvarn-cli: receives the arguments after its name and returns the exit code.
using CommandHandler = std::function<QCoro::Task<int>(QStringList args)>;

// Each command file registers its commands with a static CommandRegistration, so adding a
// command never touches main.
struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, CommandHandler handler);
};

struct Command {
    QString name;
    QString usage;
    CommandHandler handler;
};
const std::vector<Command>& registeredCommands();

// Standard output and error in UTF-8, one line each. Output is flushed at exit, and whenever
// flushOut is called (e.g. before a long wait).
void printOut(const QString& line);
void printErr(const QString& line);
void flushOut();

// The whole of the file at path, or of standard input when path is empty; none, after printing
// "cannot read PATH: reason" to standard error, when it cannot be opened.
std::optional<QByteArray> readInput(const QString& path);

} // namespace kelvarn::cli
