// kelvarn-fake-whois: the loopback WHOIS fake as a program, for throughput runs.
//
//   kelvarn-fake-whois [--port N] [--reply FILE] [--suffix SUFFIX=FILE]... [--delay MS]
//                      [--budget PER_SECOND] [--ban MS]
//
// Answers every query with the reply of its suffix (FILE read once at start), else with the
// --reply file, then closes. With --budget, refuses queries past that many a second and then
// every query for the --ban time (default 10000 ms), as a registry's rate limit does. Prints
// "listening on 127.0.0.1:PORT" once ready.
#include "fakes/FakeWhoisServer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

using kelvarn::fakes::FakeWhoisServer;
using kelvarn::fakes::WhoisScript;

namespace {

QByteArray readReplyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: kelvarn-fake-whois [--port N] [--reply FILE] "
                         "[--suffix SUFFIX=FILE]... [--delay MS] [--budget PER_SECOND] "
                         "[--ban MS]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    quint16 port = 0;
    int delayMs = 0;
    std::optional<kelvarn::fakes::WhoisBudget> budget;
    QByteArray defaultReply = "No match for domain.\r\n";
    QList<std::pair<QByteArray, QByteArray>> suffixReplies;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (i + 1 >= args.size())
            usage();
        const QString value = args.at(++i);
        if (option == u"--port") {
            port = static_cast<quint16>(value.toUInt());
        } else if (option == u"--delay") {
            delayMs = value.toInt();
        } else if (option == u"--budget") {
            budget = budget.value_or(kelvarn::fakes::WhoisBudget{});
            budget->perSecond = value.toInt();
        } else if (option == u"--ban") {
            budget = budget.value_or(kelvarn::fakes::WhoisBudget{});
            budget->banMs = value.toInt();
        } else if (option == u"--reply") {
            defaultReply = readReplyFile(value);
        } else if (option == u"--suffix" && value.contains(u'=')) {
            const qsizetype equals = value.indexOf(u'=');
            suffixReplies.append(
                {value.left(equals).toUtf8(), readReplyFile(value.mid(equals + 1))});
        } else {
            usage();
        }
    }

    FakeWhoisServer server;
    server.setDefaultScript({WhoisScript::Behaviour::Reply, defaultReply, delayMs});
    for (const auto& [suffix, reply] : suffixReplies)
        server.setScriptForSuffix(suffix, {WhoisScript::Behaviour::Reply, reply, delayMs});
    if (budget)
        server.setBudget(*budget);
    if (!server.listen(port)) {
        std::fprintf(stderr, "cannot listen on port %u\n", port);
        return 1;
    }
    std::printf("listening on %s\n", qPrintable(server.address()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
