/*
 * Keeps the registry that static CommandRegistration objects fill. It provides the UTF-8 line
 * writers and a reader for a file or standard input.
 */
#include "CliCommand.h"

#include <QFile>

#include <cstdio>

namespace kelvarn::cli {

namespace {
// A function-local static is built on first use, so registrations made by other files' static
// initializers find it ready whatever order those initializers run in.
std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}

void writeLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    // The UTF-8 bytes are written as they are, and a newline follows each line.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
}
} // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage,
                                         CommandHandler handler) {
    commands().push_back({QString::fromUtf8(name), QString::fromUtf8(usage), std::move(handler)});
}

const std::vector<Command>& registeredCommands() {
    return commands();
}

void printOut(const QString& line) {
    writeLine(stdout, line);
}

void printErr(const QString& line) {
    // Standard output is flushed first, so on a shared terminal an error line appears after the
    // output printed before it.
    std::fflush(stdout);
    writeLine(stderr, line);
}

void flushOut() {
    std::fflush(stdout);
}

std::optional<QByteArray> readInput(const QString& path) {
    QFile file;
    // An empty path reads standard input. Otherwise the comma operator sets the file name and then
    // opens the file.
    const bool opened = path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        // For standard input the path is empty, so the message reads "cannot read : reason".
        printErr(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace kelvarn::cli
