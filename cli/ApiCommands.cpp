// Backend commands: one signed request, and deletion times for a list of names.
#include "CliCommand.h"
#include "query/DeletionTimeClient.h"
#include "service/ApiClient.h"
#include "storage/JsonText.h"

#include <QJsonObject>

using namespace kelvarn;

namespace {

// "get" sends a query request and any other method a form post. A thrown exception becomes a
// failure envelope, so the command still prints JSON.
QCoro::Task<ApiEnvelope> sendRequest(QString method, QString path, ApiParams params) {
    try {
        if (method == QStringLiteral("get"))
            co_return co_await ApiClient::getQuery(path, params);
        co_return co_await ApiClient::postForm(path, params);
    } catch (const std::exception& error) {
        co_return ApiEnvelope::failure(QString::fromUtf8("异常: ") +
                                       QString::fromUtf8(error.what()));
    }
}

QCoro::Task<int> apiCommand(QStringList args) {
    // The first argument must be get or post and a path must follow, otherwise the usage line is
    // printed with exit code 2.
    if (args.size() < 2 ||
        (args.at(0) != QStringLiteral("get") && args.at(0) != QStringLiteral("post"))) {
        cli::printErr(QStringLiteral("usage: api get|post PATH [KEY=VALUE]..."));
        co_return 2;
    }
    QString path = args.at(1);
    // A missing leading slash is added: "user/info" becomes "/user/info".
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    ApiParams params;
    for (const QString& pair : args.mid(2)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // A result of -1 (no '=') and one of 0 (an empty key) are both refused. Only the first '='
        // splits the pair, so "a=b=c" gives key "a" with value "b=c", and "a=" gives an empty
        // value.
        if (equals <= 0) {
            cli::printErr(QStringLiteral("not a KEY=VALUE pair: ") + pair);
            co_return 2;
        }
        params.insert(pair.left(equals), pair.mid(equals + 1));
    }
    const ApiEnvelope reply = co_await sendRequest(args.at(0), path, params);
    cli::printOut(compactJson(reply.json()));
    // The exit code is 0 only when the reply counts as a service success, and 1 otherwise, even
    // though the reply has been printed either way.
    co_return isServiceOk(reply) ? 0 : 1;
}

QCoro::Task<int> deletionTimesCommand(QStringList names) {
    if (names.isEmpty()) {
        cli::printErr(QStringLiteral("usage: deletion-times NAME..."));
        co_return 2;
    }
    // Results arrive in a hash, but QJsonObject keeps its keys sorted, so the printed order does
    // not depend on the order of iteration.
    const QHash<QString, LookupResult> results = co_await lookupDeletionTimes(names);
    QJsonObject output;
    bool anyAnswered = false;
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        output.insert(it.key(), it->toJson());
        anyAnswered = anyAnswered || it->success;
    }
    cli::printOut(compactJson(output));
    // A script that asked must learn when the backend answered none of its names.
    co_return anyAnswered ? 0 : 1;
}

// Static registration adds the command to the registry before main runs.
const cli::CommandRegistration apiRegistration("api", "api get|post PATH [KEY=VALUE]...",
                                               apiCommand);
const cli::CommandRegistration deletionTimesRegistration("deletion-times", "deletion-times NAME...",
                                                         deletionTimesCommand);

} // namespace
