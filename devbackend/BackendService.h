#pragma once

#include "CaptchaBook.h"
#include "DevBackendOptions.h"
#include "PromotionShelf.h"
#include "ReleaseDelivery.h"
#include "ReleaseShelf.h"
#include "RsaKeyPair.h"
#include "TokenRegistry.h"
#include "UserStore.h"
#include "WordShelf.h"
#include "service/RequestSigner.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace kelvarn::devbackend {

// One request as a handler sees it: its parameters (signature already checked) and the session
// its token names, when that is live.
struct Call {
    const httplib::Request& request;
    httplib::Response& response;
    ApiParams params;
    std::optional<Session> session;
};

// Everything the stand-in knows and how it answers each endpoint. Requests arrive on the
// server's worker threads; one lock serialises them, which is plenty for a local stand-in.
class BackendService {
public:
    explicit BackendService(DevBackendOptions options);

    void registerRoutes(httplib::Server& server);
    void setBaseUrl(const QString& baseUrl) { baseUrl_ = baseUrl; }
    const QString& baseUrl() const { return baseUrl_; }
    qint64 addUser(const QString& account, const QString& password, const QString& mobile);
    void publishRelease(int versionCode, const QString& versionName, int minimumVersionCode);
    void setReleaseDelivery(ReleaseDeliveryMode mode) { delivery_.setMode(mode); }
    void print(const QString& line) const;

private:
    using Handler = void (BackendService::*)(Call&);
    // Who may call an endpoint: anybody, a login still waiting for its SMS check, or only a
    // verified session.
    enum class Access { Open, AnySession, Session };
    // An endpoint: its handler runs only for a request with a good signature, a fresh timestamp,
    // the endpoint's fixed parameter values and the session its access asks for.
    void route(httplib::Server& server, const char* method, const char* path, Handler handler,
               Access access = Access::Open, ApiParams fixed = {});
    // Why the call may not reach its endpoint, as the reply's code and message.
    std::optional<std::pair<int, QString>> accessProblem(const Call& call, Access access,
                                                         const ApiParams& fixed) const;

    // Account endpoints.
    void login(Call& call);
    void loginCaptcha(Call& call);
    void feedbackCaptcha(Call& call);
    void sendSmsCode(Call& call);
    void extendAuth(Call& call);
    void logout(Call& call);
    void checkWechatBinding(Call& call);
    // Content endpoints.
    void lastVersion(Call& call);
    void publicKey(Call& call);
    void searchEndNotice(Call& call);
    void deletionTimes(Call& call);
    void usageEvent(Call& call);
    void sensitiveWords(Call& call);
    void promotions(Call& call);
    void addSuggestion(Call& call);
    void uploadSuggestionImage(Call& call);

    // Plain pages and files outside the signed API.
    void registerPages(httplib::Server& server);

    DevBackendOptions options_;
    QString baseUrl_;
    mutable std::mutex mutex_;
    UserStore users_;
    TokenRegistry tokens_;
    RsaKeyPair keys_;
    CaptchaBook captchas_;
    ReleaseShelf release_;
    ReleaseDelivery delivery_;
    PromotionShelf promotions_;
    WordShelf words_;
    QHash<QString, int> failedLogins_;
    QHash<qint64, QString> smsCodes_;
    QHash<QString, qint64> bindingTickets_;
};

} // namespace kelvarn::devbackend
