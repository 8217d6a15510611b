#pragma once

#include <QByteArray>

#include <atomic>

namespace httplib {
struct Response;
} // namespace httplib

namespace kelvarn::devbackend {

// How the stand-in hands out release archives, so that a walk-through can show every state of
// an update: the whole archive at once; the first half and then nothing until the mode changes
// (a download caught in the middle); or an archive with one byte changed, whose signature no
// longer holds. Detached signatures are always served as they are.
enum class ReleaseDeliveryMode { Whole, HeldHalfway, Corrupted };

class ReleaseDelivery {
public:
    // Changing the mode lets held downloads go on in the new one. The server waits for its
    // handlers when it stops, so it sets Whole first.
    void setMode(ReleaseDeliveryMode mode) { mode_ = mode; }

    // Puts archive into response as the current mode says; a held download waits on the
    // server's thread after the first half until the mode changes or the client goes away.
    void serveArchive(httplib::Response& response, QByteArray archive);

private:
    std::atomic<ReleaseDeliveryMode> mode_ = ReleaseDeliveryMode::Whole;
};

} // namespace kelvarn::devbackend
