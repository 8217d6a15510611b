/*
 * Keeps a registry of test-child bodies by name. Registration objects fill it during static
 * initialization, argumentsFor builds the command line for a child, and runIfAsked dispatches a
 * matching command line to its body. A name that is not registered exits with 2.
 */
#include "support/TestChild.h"

#include <QHash>

namespace kelvarn::testchild {

namespace {

const QString childFlag = QStringLiteral("--kelvarn-test-child");

// A function-local static is built on first use, so Registration objects in other files find the
// map ready whatever their initialization order.
QHash<QString, Body>& bodies() {
    static QHash<QString, Body> registered;
    return registered;
}

} // namespace

Registration::Registration(const char* name, Body body) {
    bodies().insert(QString::fromUtf8(name), std::move(body));
}

QStringList argumentsFor(const char* name, const QStringList& arguments) {
    return QStringList{childFlag, QString::fromUtf8(name)} + arguments;
}

std::optional<int> runIfAsked(const QStringList& commandLine) {
    // The program's own name comes first.
    if (commandLine.size() < 3 || commandLine.at(1) != childFlag)
        return std::nullopt;
    const auto body = bodies().constFind(commandLine.at(2));
    if (body == bodies().cend())
        return 2;
    return (*body)(commandLine.mid(3));
}

} // namespace kelvarn::testchild
