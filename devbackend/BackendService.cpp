/*
 * Builds the backend's state from the options' state directory and wires every endpoint into the
 * HTTP server through one shared wrapper. route() wraps each handler: under the single mutex it
 * parses the request's parameters, refuses the request with 40001 when requestProblem objects,
 * resolves the token to a session, and checks the endpoint's fixed parameters and access level.
 * Only then does it call the handler, and it turns any escaping exception into a plain-text 500.
 * addUser and publishRelease take the same mutex, so they never run alongside a request.
 */
#include "BackendService.h"

#include "WireReply.h"

#include <QDir>
#include <httplib.h>

#include <cstdio>

namespace kelvarn::devbackend {

namespace {

// How far a request's timestamp may lie from the server's clock; an older request is a replay.
constexpr std::chrono::seconds freshness{300};
// Reply code for a request whose fixed parameter is missing or has another value.
constexpr int invalidParameterCode = 40002;

} // namespace

// Members are initialised in declaration order, and options_ is declared first, so the later
// initialisers can read options_.stateDir from the moved-in options.
BackendService::BackendService(DevBackendOptions options)
    : options_(std::move(options))
    , users_(QDir(options_.stateDir).filePath(QStringLiteral("users.json")))
    , tokens_(options_.tokenLifetime)
    , keys_(RsaKeyPair::loadOrCreate(
          QDir(options_.stateDir).filePath(QStringLiteral("login_key.pem"))))
    , release_(options_.stateDir)
    , promotions_(options_.stateDir)
    , words_(options_.stateDir) {
    // When loadOrCreateDemo hands back a password, it is printed so the demo account can be used.
    if (const auto demoPassword = users_.loadOrCreateDemo())
        print(QStringLiteral("演示账号已创建: 用户ID demo, 密码 ") + *demoPassword);
}

// Goes to the options' console callback when one is set, and otherwise to stdout, flushed at once
// so each line appears immediately.
void BackendService::print(const QString& line) const {
    if (options_.console) {
        options_.console(line);
        return;
    }
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

qint64 BackendService::addUser(const QString& account, const QString& password,
                               const QString& mobile) {
    const std::lock_guard lock(mutex_);
    return users_.addUser(account, password, mobile);
}

void BackendService::publishRelease(int versionCode, const QString& versionName,
                                    int minimumVersionCode) {
    const std::lock_guard lock(mutex_);
    release_.publish(versionCode, versionName, minimumVersionCode);
}

void BackendService::route(httplib::Server& server, const char* method, const char* path,
                           Handler handler, Access access, ApiParams fixed) {
    auto serve = [this, handler, access, fixed](const httplib::Request& request,
                                                httplib::Response& response) {
        const std::lock_guard lock(mutex_);
        // The session starts empty and is filled only from a non-empty token.
        Call call{request, response, requestParams(request), std::nullopt};
        // The request's timestamp may differ from the server clock by at most freshness, 300
        // seconds.
        const QString problem =
            requestProblem(call.params, std::chrono::system_clock::now(), freshness);
        // Each request is logged before any refusal is sent, with the reason appended when there
        // is one.
        print(QString::fromStdString(request.method + ' ' + request.path) +
              (problem.isEmpty() ? QString() : QStringLiteral(" refused: ") + problem));
        if (!problem.isEmpty()) {
            sendWire(response, 40001, problem);
            return;
        }
        const QString token = call.params.value(QStringLiteral("token"));
        if (!token.isEmpty())
            call.session = tokens_.find(token);
        if (const auto refusal = accessProblem(call, access, fixed)) {
            print(QStringLiteral("  refused: ") + refusal->second);
            sendResult(response, refusal->first, refusal->second);
            return;
        }
        try {
            (this->*handler)(call);
        } catch (const std::exception& error) {
            print(QStringLiteral("  failed: ") + QString::fromUtf8(error.what()));
            response.status = 500;
            response.set_content(error.what(), "text/plain; charset=utf-8");
        }
    };
    // Any method other than "GET" is registered as POST.
    if (std::string_view(method) == "GET")
        server.Get(path, serve);
    else
        server.Post(path, serve);
}

std::optional<std::pair<int, QString>>
BackendService::accessProblem(const Call& call, Access access, const ApiParams& fixed) const {
    // Fixed parameters are checked before the session, so a wrong value gets 40002 even from a
    // caller with no session; an absent parameter reads as an empty string and fails unless the
    // fixed value is empty.
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it) {
        if (call.params.value(it.key()) != it.value())
            return std::pair(invalidParameterCode,
                             QStringLiteral("参数 %1 必须是 %2").arg(it.key(), it.value()));
    }
    // A login still waiting for its SMS check has a session but is not verified. It passes
    // AnySession endpoints such as sendmobilcaptcha but gets the session-expired code from Session
    // ones such as extendauth. Open needs no session at all.
    const bool verified = call.session && !call.session->pendingVerification;
    if ((access == Access::Session && !verified) || (access == Access::AnySession && !call.session))
        return std::pair(ApiEnvelope::sessionExpiredCode, QStringLiteral("登录已过期，请重新登录"));
    return std::nullopt;
}

// Endpoints registered without an access level are Open, and those without fixed parameters accept
// any values; registerPages adds the pages outside the signed API last.
void BackendService::registerRoutes(httplib::Server& server) {
    route(server, "POST", "/v50/user/toauth", &BackendService::login);
    route(server, "GET", "/v50/user/imgcode", &BackendService::loginCaptcha);
    route(server, "GET", "/v50/user/imgcodebytype", &BackendService::feedbackCaptcha,
          Access::Session, {{QStringLiteral("imgType"), QStringLiteral("quarvoSubmit")}});
    route(server, "POST", "/v42/user/sendmobilcaptcha", &BackendService::sendSmsCode,
          Access::AnySession,
          {{QStringLiteral("purpose"), QStringLiteral("U401")},
           {QStringLiteral("configName"), QStringLiteral("userLoginConfig")}});
    route(server, "POST", "/v50/user/extendauth", &BackendService::extendAuth, Access::Session);
    // Logging out always succeeds, even with a token that has expired already.
    route(server, "POST", "/v42/user/logout", &BackendService::logout);
    route(server, "GET", "/v42/other/lastversion", &BackendService::lastVersion, Access::Open,
          {{QStringLiteral("vType"), QStringLiteral("1")},
           {QStringLiteral("vPlat"), QStringLiteral("1")}});
    route(server, "GET", "/v50/other/ifup", &BackendService::publicKey);
    route(server, "GET", "/v50/user/checkuidbind", &BackendService::checkWechatBinding,
          Access::Session, {{QStringLiteral("bindType"), QStringLiteral("3")}});
    route(server, "POST", "/v50/other/quarvosearchendnotice", &BackendService::searchEndNotice,
          Access::Session);
    // Deletion times are public data; the local run's sample command asks without an account.
    route(server, "GET", "/v50/domain/booksearch", &BackendService::deletionTimes);
    route(server, "POST", "/v50/other/addburyingpoint", &BackendService::usageEvent);
    route(server, "GET", "/v50/other/sensitiveword", &BackendService::sensitiveWords);
    route(server, "GET", "/v42/activity/indexshow", &BackendService::promotions, Access::Open,
          {{QStringLiteral("aType"), QStringLiteral("1")},
           {QStringLiteral("page"), QStringLiteral("1")}});
    route(server, "POST", "/v50/kefu/addSuggestion", &BackendService::addSuggestion,
          Access::Session);
    route(server, "POST", "/v50/file/suggestionimg", &BackendService::uploadSuggestionImage,
          Access::Session);
    registerPages(server);
}

} // namespace kelvarn::devbackend
