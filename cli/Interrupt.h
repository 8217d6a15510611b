#pragma once

namespace kelvarn::cli {

// While it lives, Ctrl-C (SIGINT) only raises a flag that the command polls from its event loop,
// so a run stops at its own pace and keeps what it wrote; the earlier handling returns after.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool requested() const;

private:
    void (*previous_)(int);
};

} // namespace kelvarn::cli
