/*
 * Replaces the SIGINT handler with one that only raises a shared flag, then restores the earlier
 * handler afterwards.
 */
#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace kelvarn::cli {

namespace {

// The flag is atomic so the write in the signal handler is seen by the polling code.
std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
    interrupted = true;
}

} // namespace

InterruptWatch::InterruptWatch() {
    // The flag is reset, so a Ctrl-C pressed before this watch does not count.
    interrupted = false;
    previous_ = std::signal(SIGINT, onInterrupt);
}

InterruptWatch::~InterruptWatch() {
    std::signal(SIGINT, previous_);
}

bool InterruptWatch::requested() const {
    return interrupted;
}

} // namespace kelvarn::cli
