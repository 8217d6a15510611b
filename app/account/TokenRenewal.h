#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kelvarn {

enum class RenewalOutcome {
    Renewed,   // the backend issued a new token, now in the SessionStore
    Expired,   // the backend refused with 100002: the session is over
    Unchanged, // any other failure: the old token stays until the next try
    Abandoned, // the session changed (logout, a new login) or the caller lost interest while the
               // reply was on its way: the reply belongs to no current session and is dropped
};

// One renewal: asks the backend to extend the session and keeps the new token. The reply is
// applied only when the token it renewed is still the current one and stillWanted (when given)
// still says yes.
QCoro::Task<RenewalOutcome> renewAccessToken(std::function<bool()> stillWanted = {});

// The signed-in shell's 2-hour renewal timer. It reports an expired session through
// sessionExpired, to which the shell answers with logout. Stopping it abandons a renewal in
// flight, so that a shell that has closed is neither handed a token nor logged out again.
class TokenRenewalTimer : public QObject {
    Q_OBJECT
public:
    explicit TokenRenewalTimer(QObject* parent = nullptr);

    // Restarts the period; a running one is cancelled first.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }

    // What each tick runs: one renewal, reported unless the timer was stopped or restarted
    // meanwhile.
    QCoro::Task<RenewalOutcome> renewNow();

Q_SIGNALS:
    void sessionExpired();

private:
    QTimer timer_;
    // Changes at each start and stop; a renewal that finds it changed is abandoned.
    quint64 generation_ = 0;
};

} // namespace kelvarn
