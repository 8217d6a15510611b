#pragma once

#include <QStringList>

#include <functional>
#include <optional>

// A test that needs a second process starts its own binary again as a named child: main() then
// runs the child's body instead of the tests, so the child is never listed or run as a test.
namespace kelvarn::testchild {

using Body = std::function<int(const QStringList& arguments)>;

// Registers body under name, at namespace scope of a test file.
struct Registration {
    Registration(const char* name, Body body);
};

// The arguments that start this binary as the child name, which receives arguments.
QStringList argumentsFor(const char* name, const QStringList& arguments = {});

// Runs the child that the command line names, giving its exit code; none when it names none.
std::optional<int> runIfAsked(const QStringList& commandLine);

} // namespace kelvarn::testchild
