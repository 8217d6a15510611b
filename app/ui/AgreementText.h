#pragma once

#include <QString>

namespace kelvarn {

// The user service agreement as HTML, read from :/assets/protocol.html with the addresses of the
// user agreement and privacy policy pages put into its two placeholders ("{{USER_AGREEMENT_URL}}",
// "{{PRIVACY_POLICY_URL}}"), HTML-escaped. Empty when the packaged text cannot be read.
QString agreementHtml();

// The same filling for any template text; agreementHtml uses it with the packaged one.
QString fillAgreementPlaceholders(QString templateHtml, const QString& agreementUrl,
                                  const QString& privacyUrl);

} // namespace kelvarn
