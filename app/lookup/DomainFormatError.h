#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kelvarn {

// Raised by toAsciiDomain when a name breaks a rule of domain names; the message is user-facing.
class DomainFormatError : public std::exception {
public:
    explicit DomainFormatError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace kelvarn
