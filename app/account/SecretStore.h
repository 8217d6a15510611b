#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// A store of small secrets under text keys. Operations throw std::runtime_error when the store
// fails; reading a key that holds nothing gives the empty text.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<QString> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace kelvarn
