#include "UserStore.h"

#include "JsonFile.h"
#include "RandomText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <openssl/evp.h>

#include <stdexcept>

namespace kelvarn::devbackend {
namespace {

constexpr int hashIterations = 20000;
constexpr int hashBytes = 32;
constexpr qint64 firstUid = 10001;

QString hashPassword(const QString& password, const QString& salt) {
    const QByteArray secret = password.toUtf8();
    const QByteArray saltBytes = salt.toUtf8();
    QByteArray hash(hashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(saltBytes.constData()),
                          static_cast<int>(saltBytes.size()), hashIterations, EVP_sha256(),
                          hashBytes, reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw std::runtime_error("password hashing failed");
    return QString::fromLatin1(hash.toBase64());
}

QJsonObject toJson(const BackendUser& user) {
    return {{QStringLiteral("uid"), user.uid},
            {QStringLiteral("account"), user.account},
            {QStringLiteral("mobile"), user.mobile},
            {QStringLiteral("salt"), user.passwordSalt},
            {QStringLiteral("hash"), user.passwordHash},
            {QStringLiteral("devices"), QJsonArray::fromStringList(user.knownDevices)},
            {QStringLiteral("wechatBound"), user.wechatBound}};
}

BackendUser fromJson(const QJsonObject& object) {
    BackendUser user;
    user.uid = object.value(QStringLiteral("uid")).toInteger();
    user.account = object.value(QStringLiteral("account")).toString();
    user.mobile = object.value(QStringLiteral("mobile")).toString();
    user.passwordSalt = object.value(QStringLiteral("salt")).toString();
    user.passwordHash = object.value(QStringLiteral("hash")).toString();
    for (const QJsonValue& device : object.value(QStringLiteral("devices")).toArray())
        user.knownDevices.append(device.toString());
    user.wechatBound = object.value(QStringLiteral("wechatBound")).toBool();
    return user;
}

} // namespace

UserStore::UserStore(QString filePath)
    : filePath_(std::move(filePath)) {}

std::optional<QString> UserStore::loadOrCreateDemo() {
    QFile file(filePath_);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray users = QJsonDocument::fromJson(file.readAll())
                                     .object()
                                     .value(QStringLiteral("users"))
                                     .toArray();
        for (const QJsonValue& user : users)
            users_.push_back(fromJson(user.toObject()));
        return std::nullopt;
    }
    const QString password =
        randomFrom(QStringLiteral("abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRSTUVWXY23456789"), 12);
    addUser(QStringLiteral("demo"), password, QStringLiteral("13800138000"));
    return password;
}

qint64 UserStore::addUser(const QString& account, const QString& password, const QString& mobile) {
    if (findByAccount(account))
        throw std::runtime_error("account exists already: " + account.toStdString());
    BackendUser user;
    user.uid = firstUid;
    for (const BackendUser& existing : users_)
        user.uid = std::max(user.uid, existing.uid + 1);
    user.account = account;
    user.mobile = mobile;
    user.passwordSalt = randomHex(16);
    user.passwordHash = hashPassword(password, user.passwordSalt);
    users_.push_back(user);
    save();
    return user.uid;
}

BackendUser* UserStore::findByAccount(const QString& account) {
    for (BackendUser& user : users_)
        if (user.account == account)
            return &user;
    return nullptr;
}

BackendUser* UserStore::findByUid(qint64 uid) {
    for (BackendUser& user : users_)
        if (user.uid == uid)
            return &user;
    return nullptr;
}

bool UserStore::checkPassword(const BackendUser& user, const QString& password) const {
    return hashPassword(password, user.passwordSalt) == user.passwordHash;
}

void UserStore::save() const {
    QJsonArray users;
    for (const BackendUser& user : users_)
        users.append(toJson(user));
    saveJson(filePath_, QJsonObject{{QStringLiteral("users"), users}});
}

QString UserStore::maskedMobile(const QString& mobile) {
    if (mobile.size() < 7)
        return mobile;
    return mobile.left(3) + QStringLiteral("****") + mobile.right(4);
}

} // namespace kelvarn::devbackend
