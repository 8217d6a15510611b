#pragma once

namespace kelvarn::win32 {

// Lets this GUI program write to the console of the command prompt that started it, so that its
// output shows there. Started any other way (a double-click) it gets no console, unless a
// debugger is attached: then it opens a console of its own for the output to be read. Output that
// the starter redirected into a file or pipe stays there.
void attachConsole();

} // namespace kelvarn::win32
