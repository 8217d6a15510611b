#include "Console.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace kelvarn::win32 {

namespace {

bool isUsable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A GUI program starts with its standard streams bound to nothing; they are pointed at the
// console here. One the starter bound to a file or pipe is left alone: the output is wanted there.
void bindToConsole(FILE* stream, bool wasBound) {
    if (wasBound)
        return;
    FILE* reopened = nullptr;
    freopen_s(&reopened, "CONOUT$", "w", stream);
}

} // namespace

void attachConsole() {
    const bool outputBound = isUsable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorsBound = isUsable(GetStdHandle(STD_ERROR_HANDLE));
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole())
            return;
    }
    bindToConsole(stdout, outputBound);
    bindToConsole(stderr, errorsBound);
    // The C++ streams write through the C streams; they may have failed while those led nowhere.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::clog.clear();
}

} // namespace kelvarn::win32
