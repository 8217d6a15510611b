#include "DevBackendFixture.h"

#include "account/SessionStore.h"

#include <QTemporaryDir>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

using namespace kelvarn;

std::unique_ptr<devbackend::DevBackend> DevBackendFixture::backend_;
QStringList DevBackendFixture::console_;
std::mutex DevBackendFixture::consoleMutex_;

namespace {
QTemporaryDir* stateDir = nullptr;
}

void DevBackendFixture::SetUpTestSuite() {
    if (backend_)
        return;
    stateDir = new QTemporaryDir;
    devbackend::DevBackendOptions options;
    options.stateDir = stateDir->path();
    options.port = 0;
    options.console = [](const QString& line) {
        const std::lock_guard lock(consoleMutex_);
        console_.append(line);
    };
    backend_ = std::make_unique<devbackend::DevBackend>(options);
    backend_->start();
}

void DevBackendFixture::TearDownTestSuite() {
    backend_.reset();
    delete stateDir;
    stateDir = nullptr;
}

void DevBackendFixture::SetUp() {
    qputenv("KELVARN_API_BASE", backend_->baseUrl().toUtf8());
    SessionStore::instance().clearAccessToken();
}

void DevBackendFixture::TearDown() {
    qunsetenv("KELVARN_API_BASE");
    SessionStore::instance().clearAccessToken();
}

QString DevBackendFixture::lastConsoleValue(const QString& marker) {
    const std::lock_guard lock(consoleMutex_);
    for (auto line = console_.crbegin(); line != console_.crend(); ++line) {
        const qsizetype at = line->indexOf(marker);
        if (at >= 0)
            return line->mid(at + marker.size()).trimmed();
    }
    return {};
}

QString encipherForLogin(const QString& publicKeyBase64, const QString& password) {
    const QByteArray der = QByteArray::fromBase64(publicKeyBase64.toLatin1());
    const auto* input = reinterpret_cast<const unsigned char*>(der.constData());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &input, static_cast<long>(der.size()));
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
    EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256());
    EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256());
    const QByteArray plain = password.toUtf8();
    std::size_t size = 0;
    EVP_PKEY_encrypt(context, nullptr, &size, reinterpret_cast<const unsigned char*>(plain.data()),
                     static_cast<std::size_t>(plain.size()));
    QByteArray cipher(static_cast<qsizetype>(size), '\0');
    EVP_PKEY_encrypt(context, reinterpret_cast<unsigned char*>(cipher.data()), &size,
                     reinterpret_cast<const unsigned char*>(plain.data()),
                     static_cast<std::size_t>(plain.size()));
    cipher.truncate(static_cast<qsizetype>(size));
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return QString::fromLatin1(cipher.toBase64());
}
