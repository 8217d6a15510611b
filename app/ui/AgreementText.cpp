#include "ui/AgreementText.h"

#include "BuildConfig.h"

#include <QFile>

namespace kelvarn {

QString fillAgreementPlaceholders(QString templateHtml, const QString& agreementUrl,
                                  const QString& privacyUrl) {
    // The addresses go into href attributes: an unescaped quote or ampersand would break the
    // markup around them.
    templateHtml.replace(QStringLiteral("{{USER_AGREEMENT_URL}}"), agreementUrl.toHtmlEscaped());
    templateHtml.replace(QStringLiteral("{{PRIVACY_POLICY_URL}}"), privacyUrl.toHtmlEscaped());
    return templateHtml;
}

QString agreementHtml() {
    QFile file(QStringLiteral(":/assets/protocol.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fillAgreementPlaceholders(QString::fromUtf8(file.readAll()),
                                     QString::fromUtf8(build::urlAgreement),
                                     QString::fromUtf8(build::urlPrivacy));
}

} // namespace kelvarn
