#pragma once

#include <QHash>
#include <QString>

namespace kelvarn::devbackend {

struct IssuedCaptcha {
    QString answer;
    QString dataUrl; // "data:image/bmp;base64,…"
};

// Picture captchas: each key (an account, or the session asking for the feedback form) has at
// most one open answer; checking consumes it, right or wrong.
class CaptchaBook {
public:
    IssuedCaptcha issue(const QString& key);
    bool check(const QString& key, const QString& answer);

private:
    QHash<QString, QString> answers_;
};

} // namespace kelvarn::devbackend
