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

QCoro::Task<RenewalOutcome> renewAccessToken() {
    const ApiEnvelope reply = co_await backend::extendAuth(co_await getDeviceIdentifier());
    if (!isServiceOk(reply))
        co_return reply.code() == ApiEnvelope::sessionExpiredCode ? RenewalOutcome::Expired
                                                                  : RenewalOutcome::Unchanged;
    const QJsonValue token = reply.data().toObject().value(QStringLiteral("Token"));
    if (!token.isString())
        co_return RenewalOutcome::Unchanged;
    SessionStore::instance().setAccessToken(token.toString());
    co_return RenewalOutcome::Renewed;
}

TokenRenewalTimer::TokenRenewalTimer(QObject* parent)
    : QObject(parent) {
    timer_.setInterval(renewalPeriod);
    connect(&timer_, &QTimer::timeout, this, [this] { renewAndReport(); });
}

void TokenRenewalTimer::start() {
    timer_.start();
}

void TokenRenewalTimer::stop() {
    timer_.stop();
}

QCoro::Task<void> TokenRenewalTimer::renewAndReport() {
    QPointer<TokenRenewalTimer> self(this);
    const RenewalOutcome outcome = co_await renewAccessToken();
    if (self && outcome == RenewalOutcome::Expired)
        Q_EMIT self->sessionExpired();
}

} // namespace kelvarn
