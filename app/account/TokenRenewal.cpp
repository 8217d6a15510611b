/*
 * Renews the access token and repeats that every two hours. renewAccessToken notes the current
 * token before the request and drops the reply if that token changed or stillWanted says no.
 * TokenRenewalTimer ties stillWanted to a generation counter that start and stop both bump, so
 * stopping or restarting abandons a renewal still in flight.
 */
#include "account/TokenRenewal.h"

#include "account/DeviceIdentity.h"
#include "account/SessionStore.h"
#include "service/BackendEndpoints.h"

#include <QJsonObject>
#include <QPointer>

#include <chrono>

namespace kelvarn {

namespace {
constexpr auto renewalPeriod = std::chrono::hours(2);
} // namespace

QCoro::Task<RenewalOutcome> renewAccessToken(std::function<bool()> stillWanted) {
    SessionStore& session = SessionStore::instance();
    const QString renewed = session.accessToken();
    const ApiEnvelope reply = co_await backend::extendAuth(co_await getDeviceIdentifier());
    // A logout or a new login while the reply was on its way wins over it.
    if (session.accessToken() != renewed || (stillWanted && !stillWanted()))
        co_return RenewalOutcome::Abandoned;
    if (!isServiceOk(reply))
        co_return reply.code() == ApiEnvelope::sessionExpiredCode ? RenewalOutcome::Expired
                                                                  : RenewalOutcome::Unchanged;
    const QJsonValue token = reply.data().toObject().value(QStringLiteral("Token"));
    // A success reply without a string Token keeps the old token rather than storing something
    // else.
    if (!token.isString())
        co_return RenewalOutcome::Unchanged;
    session.setAccessToken(token.toString());
    co_return RenewalOutcome::Renewed;
}

TokenRenewalTimer::TokenRenewalTimer(QObject* parent)
    : QObject(parent) {
    timer_.setInterval(renewalPeriod);
    connect(&timer_, &QTimer::timeout, this, [this] { renewNow(); });
}

void TokenRenewalTimer::start() {
    ++generation_;
    timer_.start();
}

void TokenRenewalTimer::stop() {
    ++generation_;
    timer_.stop();
}

QCoro::Task<RenewalOutcome> TokenRenewalTimer::renewNow() {
    // The timer can be destroyed during the await; the QPointer lets stillWanted see that. Expired
    // is returned only when stillWanted has just held, so self is alive when it is used to emit.
    QPointer<TokenRenewalTimer> self(this);
    const quint64 generation = generation_;
    auto stillWanted = [self, generation] {
        return self && self->generation_ == generation;
    };
    const RenewalOutcome outcome = co_await renewAccessToken(std::move(stillWanted));
    if (outcome == RenewalOutcome::Expired)
        Q_EMIT self->sessionExpired();
    co_return outcome;
}

} // namespace kelvarn
