/*
 * Implements the shared fixture: one development backend for the whole suite, started on a free
 * port with its state in a temporary folder. Its console lines are collected under a mutex so that
 * tests can pull codes out of them. Before each test the client is pointed at that backend through
 * KELVARN_API_BASE and the session token is cleared. signIn chains publicKey, login and, when the
 * device is new, the SMS request and a second login, storing each token in SessionStore. fetch
 * reads any backend address back as a raw HTTP response.
 */
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "account/LoginPassword.h"
#include "account/SessionStore.h"
#include "service/BackendEndpoints.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <httplib.h>

using namespace kelvarn;

std::unique_ptr<devbackend::DevBackend> DevBackendFixture::backend_;
QStringList DevBackendFixture::console_;
std::mutex DevBackendFixture::consoleMutex_;

namespace {
// This is created in SetUpTestSuite and deleted in TearDownTestSuite after the backend that keeps
// its state there.
QTemporaryDir* stateFolder = nullptr;
}

void DevBackendFixture::SetUpTestSuite() {
    // Returns early while a backend is still running, so the folder and the backend are each made
    // only once per suite set-up.
    if (backend_)
        return;
    stateFolder = new QTemporaryDir;
    devbackend::DevBackendOptions options;
    options.stateDir = stateFolder->path();
    // Port 0 lets the backend pick a free port. baseUrl() gives the real address afterwards.
    options.port = 0;
    options.console = [](const QString& line) {
        // This lock pairs with the one in lastConsoleValue, which reads the same list.
        const std::lock_guard lock(consoleMutex_);
        console_.append(line);
    };
    backend_ = std::make_unique<devbackend::DevBackend>(options);
    backend_->start();
}

QString DevBackendFixture::stateDir() {
    return stateFolder->path();
}

void DevBackendFixture::TearDownTestSuite() {
    // The backend is destroyed before its state folder is removed.
    backend_.reset();
    delete stateFolder;
    stateFolder = nullptr;
}

void DevBackendFixture::SetUp() {
    // Set for each test and removed in TearDown, so other fixtures in the program see no leftover
    // address.
    qputenv("KELVARN_API_BASE", backend_->baseUrl().toUtf8());
    // Clearing the token keeps one test's session from carrying over into the next.
    SessionStore::instance().clearAccessToken();
}

void DevBackendFixture::TearDown() {
    qunsetenv("KELVARN_API_BASE");
    SessionStore::instance().clearAccessToken();
}

QString DevBackendFixture::lastConsoleValue(const QString& marker) {
    const std::lock_guard lock(consoleMutex_);
    // The walk runs from the newest line back, so a marker printed twice yields its latest value.
    for (auto line = console_.crbegin(); line != console_.crend(); ++line) {
        const qsizetype at = line->indexOf(marker);
        if (at >= 0)
            return line->mid(at + marker.size()).trimmed();
    }
    return {};
}

ApiEnvelope DevBackendFixture::loginWithKey(const QString& publicKey, const QString& account,
                                            const QString& password, const QString& device,
                                            std::optional<QString> imageCode,
                                            std::optional<QString> smsCode) {
    backend::LoginRequest request{account,
                                  encipherLoginPassword(publicKey, password),
                                  QStringLiteral("test-pc"),
                                  device,
                                  true,
                                  std::move(imageCode),
                                  std::move(smsCode)};
    return awaitTask(backend::login(request));
}

DevBackendFixture::SignInSteps DevBackendFixture::signIn(const QString& account,
                                                         const QString& password,
                                                         const QString& device, qint64 uid) {
    // The same key serves both login attempts, so the password is enciphered under it twice.
    const QString key =
        awaitTask(backend::publicKey()).value(QStringLiteral("PublicKey")).toString();
    SignInSteps steps;
    steps.first = loginWithKey(key, account, password, device);
    const QJsonObject first = steps.first.value(QStringLiteral("data")).toObject();
    // The first token is stored even when an SMS check follows, so sendSmsCode goes out under that
    // session.
    SessionStore::instance().setAccessToken(first.value(QStringLiteral("token")).toString());
    // Tip 301 marks a device that needs the SMS step. Any other tip leaves smsSent and verified
    // default-constructed.
    if (first.value(QStringLiteral("tip")).toInt() == 301) {
        steps.smsSent = awaitTask(backend::sendSmsCode());
        // The code is found by the uid in the console line, so the caller has to pass the uid of
        // the account that is signing in.
        const QString code = lastConsoleValue(QStringLiteral("(uid %1):").arg(uid));
        steps.verified = loginWithKey(key, account, password, device, {}, code);
        SessionStore::instance().setAccessToken(steps.verified.value(QStringLiteral("data"))
                                                    .toObject()
                                                    .value(QStringLiteral("token"))
                                                    .toString());
    }
    steps.token = SessionStore::instance().accessToken();
    return steps;
}

std::shared_ptr<httplib::Response> DevBackendFixture::fetch(const QString& url) {
    const std::string base = backend().baseUrl().toStdString();
    const std::string address = url.toStdString();
    // rfind(base, 0) == 0 is a starts-with test: the address has to begin with the backend's base
    // URL, because the path is cut off after that many characters.
    EXPECT_EQ(address.rfind(base, 0), 0u) << address;
    httplib::Client client(base);
    auto result = client.Get(address.substr(base.size()));
    // The response is copied out of the client's result, so it outlives the client.
    return result ? std::make_shared<httplib::Response>(*result) : nullptr;
}
