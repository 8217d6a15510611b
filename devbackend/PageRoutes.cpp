// What the stand-in serves outside the signed API: the WeChat binding page behind the QR code,
// promotion pictures and uploads, the release archive (as the delivery mode says) and simple
// stand-ins of the web pages.
#include "BackendService.h"

#include <QFile>
#include <httplib.h>

namespace kelvarn::devbackend {
namespace {

// Escapes title and body before embedding them, so a route word or message text cannot add markup.
void sendHtml(httplib::Response& response, const QString& title, const QString& body) {
    const QString html = QStringLiteral("<!doctype html><html lang=\"zh-CN\"><head><meta "
                                        "charset=\"utf-8\"><title>") +
                         title.toHtmlEscaped() + QStringLiteral("</title></head><body><h1>") +
                         title.toHtmlEscaped() + QStringLiteral("</h1><p>") + body.toHtmlEscaped() +
                         QStringLiteral("</p></body></html>");
    response.set_content(html.toStdString(), "text/html; charset=utf-8");
}

// Reads the whole file into the reply. It returns false when the file cannot be opened, and the
// caller then answers 404.
bool sendFile(httplib::Response& response, const QString& path, const char* contentType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    response.set_content(content.constData(), static_cast<std::size_t>(content.size()),
                         contentType);
    return true;
}

// The suffix check is case-sensitive, so "A.PNG" goes out as application/octet-stream.
const char* contentTypeOf(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".png")))
        return "image/png";
    if (fileName.endsWith(QStringLiteral(".jpg")) || fileName.endsWith(QStringLiteral(".jpeg")))
        return "image/jpeg";
    if (fileName.endsWith(QStringLiteral(".bmp")))
        return "image/bmp";
    return "application/octet-stream";
}

} // namespace

// Routes outside the signed API, answered as plain HTTP.
void BackendService::registerPages(httplib::Server& server) {
    server.Get("/web/wxbind", [this](const httplib::Request& request, httplib::Response& response) {
        // Holding mutex_ serialises the ticket lookup, the user change and its save against other
        // handlers that take the same lock.
        const std::lock_guard lock(mutex_);
        const QString ticket = QString::fromStdString(request.get_param_value("ticket"));
        // The ticket is removed as it is looked up, so each QR code binds once. A ticket that
        // finds no user gets the 404 page.
        BackendUser* user = users_.findByUid(bindingTickets_.take(ticket));
        if (!user) {
            response.status = 404;
            sendHtml(response, QStringLiteral("绑定失败"),
                     QStringLiteral("二维码已失效，请重新获取。"));
            return;
        }
        user->wechatBound = true;
        users_.save();
        print(QStringLiteral("  微信已绑定: uid ") + QString::number(user->uid));
        sendHtml(response, QStringLiteral("绑定成功"),
                 QStringLiteral("您将在批量查询完成时收到微信提醒。"));
    });
    server.Get(R"(/media/(promo|uploads)/([^/]+))", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
        // The route pattern already limits the folder to promo or uploads and the name to one path
        // segment. mediaFile then applies its stricter name rule and the existence check.
        const QString name = QString::fromStdString(request.matches[2]);
        const auto path = promotions_.mediaFile(QString::fromStdString(request.matches[1]), name);
        if (!path || !sendFile(response, *path, contentTypeOf(name)))
            response.status = 404;
    });
    server.Get(R"(/download/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const QString name = QString::fromStdString(request.matches[1]);
                   const auto path = release_.archiveFor(name);
                   if (!path) {
                       response.status = 404;
                   } else if (name.endsWith(QStringLiteral(".sig"))) {
                       if (!sendFile(response, *path, "text/plain"))
                           response.status = 404;
                   } else if (QFile archive(*path); archive.open(QIODevice::ReadOnly)) {
                       delivery_.serveArchive(response, archive.readAll());
                   } else {
                       // An archive that is listed but cannot be opened also answers 404.
                       response.status = 404;
                   }
               });
    // Any lower-case word under /web, such as /web/market from the promotions, gets a placeholder
    // page titled with that word.
    server.Get(R"(/web/([a-z]+))",
               [](const httplib::Request& request, httplib::Response& response) {
                   sendHtml(response, QString::fromStdString(request.matches[1]),
                            QStringLiteral("本地开发用的占位页面。"));
               });
}

} // namespace kelvarn::devbackend
