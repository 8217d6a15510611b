#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

namespace kelvarn {

enum class RenewalOutcome {
    Renewed,   // the backend issued a new token, now in the SessionStore
    Expired,   // the backend refused with 100002: the session is over
    Unchanged, // any other failure: the old token stays until the next try
};

// One renewal: asks the backend to extend the session and keeps the new token.
QCoro::Task<RenewalOutcome> renewAccessToken();

// The signed-in shell's 2-hour renewal timer. It reports an expired session through
// sessionExpired, to which the shell answers with logout.
class TokenRenewalTimer : public QObject {
    Q_OBJECT
public:
    explicit TokenRenewalTimer(QObject* parent = nullptr);

    // Restarts the period; a running one is cancelled first.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }

Q_SIGNALS:
    void sessionExpired();

private:
    QCoro::Task<void> renewAndReport();

    QTimer timer_;
};

} // namespace kelvarn
