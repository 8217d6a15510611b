#pragma once

class QNetworkAccessManager;

namespace kelvarn {

// The HTTP client of the process for the backend and downloads (RDAP lookups draw on a pool of
// their own, so that a burst of them is never queued behind a host's connection limit).
// Qt gives every manager an HTTP thread of its own that its destructor waits for, so a manager
// per request costs a thread start and a blocking join on the caller's thread. Made on first
// use, owned by the application object (so it goes away before Qt shuts down); use it from the
// application's thread only. Settings that differ between callers (redirects, time-outs,
// whether the connection stays open) go on each request.
QNetworkAccessManager& sharedNetworkAccess();

} // namespace kelvarn
