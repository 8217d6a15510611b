#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace kelvarn::devbackend {

struct DevBackendOptions {
    QString stateDir;
    int port = 18080; // 0 picks a free port
    std::chrono::seconds tokenLifetime = std::chrono::hours(3);
    // Where the stand-in prints what a real service would send elsewhere (SMS codes, captcha
    // answers, WeChat notices) and its request log. Standard output when unset.
    std::function<void(const QString&)> console;
};

} // namespace kelvarn::devbackend
