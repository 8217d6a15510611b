#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelvarn::devbackend {

struct BackendUser {
    qint64 uid = 0;
    QString account;
    QString mobile; // shown masked
    QString passwordSalt;
    QString passwordHash; // PBKDF2-HMAC-SHA256, Base64
    QStringList knownDevices;
    bool wechatBound = false;
};

// The accounts of the stand-in, kept in users.json of the state folder. Passwords are stored
// only as salted PBKDF2 hashes. Not thread-safe: the backend serialises access.
class UserStore {
public:
    explicit UserStore(QString filePath);

    // Loads the file; on first start creates the demo account and returns its password (the
    // only time it is known in clear), otherwise nothing.
    std::optional<QString> loadOrCreateDemo();

    qint64 addUser(const QString& account, const QString& password, const QString& mobile);
    BackendUser* findByAccount(const QString& account);
    BackendUser* findByUid(qint64 uid);
    bool checkPassword(const BackendUser& user, const QString& password) const;
    // Writes the current users back to the file (after devices or bindings change).
    void save() const;

    static QString maskedMobile(const QString& mobile);

private:
    QString filePath_;
    std::vector<BackendUser> users_;
};

} // namespace kelvarn::devbackend
