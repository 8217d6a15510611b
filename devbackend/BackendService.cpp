#include "BackendService.h"

#include "WireReply.h"

#include <QDir>
#include <httplib.h>

#include <cstdio>

namespace kelvarn::devbackend {

BackendService::BackendService(DevBackendOptions options)
    : options_(std::move(options))
    , users_(QDir(options_.stateDir).filePath(QStringLiteral("users.json")))
    , tokens_(options_.tokenLifetime)
    , keys_(RsaKeyPair::loadOrCreate(
          QDir(options_.stateDir).filePath(QStringLiteral("login_key.pem"))))
    , release_(options_.stateDir)
    , promotions_(options_.stateDir)
    , words_(options_.stateDir) {
    if (const auto demoPassword = users_.loadOrCreateDemo())
        print(QStringLiteral("演示账号已创建: 用户ID demo, 密码 ") + *demoPassword);
}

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

void BackendService::route(httplib::Server& server, const char* method, const char* path,
                           Handler handler) {
    auto serve = [this, handler](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex_);
        Call call{request, response, requestParams(request), std::nullopt};
        const QString problem = signatureProblem(call.params);
        print(QString::fromStdString(request.method + ' ' + request.path) +
              (problem.isEmpty() ? QString() : QStringLiteral(" refused: ") + problem));
        if (!problem.isEmpty()) {
            sendWire(response, 40001, problem);
            return;
        }
        const QString token = call.params.value(QStringLiteral("token"));
        if (!token.isEmpty())
            call.session = tokens_.find(token);
        try {
            (this->*handler)(call);
        } catch (const std::exception& error) {
            print(QStringLiteral("  failed: ") + QString::fromUtf8(error.what()));
            response.status = 500;
            response.set_content(error.what(), "text/plain; charset=utf-8");
        }
    };
    if (std::string_view(method) == "GET")
        server.Get(path, serve);
    else
        server.Post(path, serve);
}

bool BackendService::requireSession(Call& call) const {
    if (call.session && !call.session->pendingVerification)
        return true;
    sendResult(call.response, ApiEnvelope::sessionExpiredCode,
               QStringLiteral("登录已过期，请重新登录"));
    return false;
}

void BackendService::registerRoutes(httplib::Server& server) {
    route(server, "POST", "/v50/user/toauth", &BackendService::login);
    route(server, "GET", "/v50/user/imgcode", &BackendService::loginCaptcha);
    route(server, "GET", "/v50/user/imgcodebytype", &BackendService::feedbackCaptcha);
    route(server, "POST", "/v42/user/sendmobilcaptcha", &BackendService::sendSmsCode);
    route(server, "POST", "/v50/user/extendauth", &BackendService::extendAuth);
    route(server, "POST", "/v42/user/logout", &BackendService::logout);
    route(server, "GET", "/v42/other/lastversion", &BackendService::lastVersion);
    route(server, "GET", "/v50/other/ifup", &BackendService::publicKey);
    route(server, "GET", "/v50/user/checkuidbind", &BackendService::checkWechatBinding);
    route(server, "POST", "/v50/other/quarvosearchendnotice", &BackendService::searchEndNotice);
    route(server, "GET", "/v50/domain/booksearch", &BackendService::deletionTimes);
    route(server, "POST", "/v50/other/addburyingpoint", &BackendService::usageEvent);
    route(server, "GET", "/v50/other/sensitiveword", &BackendService::sensitiveWords);
    route(server, "GET", "/v42/activity/indexshow", &BackendService::promotions);
    route(server, "POST", "/v50/kefu/addSuggestion", &BackendService::addSuggestion);
    route(server, "POST", "/v50/file/suggestionimg", &BackendService::uploadSuggestionImage);
    registerPages(server);
}

} // namespace kelvarn::devbackend
