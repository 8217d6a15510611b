// Stands in for kelvarn.exe where the toolkit is not built (the cross build on Linux): the same
// resources and the same start of the process, console and arguments. It writes the arguments it
// would hand to the application, one per line, for the tests to read.
#include "win32/CommandLine.h"
#include "win32/Console.h"

#include <cstdio>

int main(int, char** argv) {
    kelvarn::win32::attachConsole();
    kelvarn::win32::Utf8Argv arguments(argv[0], kelvarn::win32::commandLineArguments());
    for (int i = 1; i < arguments.count(); ++i)
        std::printf("%s\n", arguments.values()[i]);
    return 0;
}
