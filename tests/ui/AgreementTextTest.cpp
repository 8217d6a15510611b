/*
 * Checks the agreement HTML at the level a reader sees. Link targets are taken from the document
 * that QTextDocument renders, not from the raw text. The packaged text must have every placeholder
 * filled and link to the configured agreement and privacy addresses. fillAgreementPlaceholders
 * must escape addresses, so that ampersands, quotes or markup inside an address stay within a
 * single href.
 */
#include "ui/AgreementText.h"

#include "BuildConfig.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Every link target of an HTML text as a reader of the rendered document gets it.
QStringList linkTargets(const QString& html) {
    // Duplicate targets are dropped and first-seen order is kept. For the test template this gives
    // exactly [agreement, privacy], even though the agreement placeholder appears twice.
    QTextDocument document;
    document.setHtml(html);
    QStringList targets;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (const QString href = fragment.fragment().charFormat().anchorHref();
                !href.isEmpty() && !targets.contains(href))
                targets << href;
    return targets;
}

} // namespace

TEST(AgreementText, ThePackagedTextLinksToTheAgreementAndPrivacyPages) {
    const QString html = agreementHtml();
    ASSERT_FALSE(html.isEmpty());
    EXPECT_FALSE(html.contains(QStringLiteral("{{")));
    EXPECT_TRUE(html.contains(QStringLiteral("用户服务协议")));
    const QStringList targets = linkTargets(html);
    EXPECT_TRUE(targets.contains(QString::fromUtf8(build::urlAgreement))) << html.toStdString();
    EXPECT_TRUE(targets.contains(QString::fromUtf8(build::urlPrivacy)));
}

TEST(AgreementText, AddressesAreEscapedSoTheyCannotBreakTheMarkup) {
    struct Case {
        const char* what;
        QString address;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("https://help.example.com/agreement")},
        {"query with ampersand", QStringLiteral("https://help.example.com/p?id=1&lang=zh")},
        {"quote and markup", QStringLiteral("https://help.example.com/\"><b>x</b>")},
    };
    // The agreement placeholder appears twice, once in an href and once as plain text, so the
    // filler must replace every occurrence. The plain-text occurrence adds no link.
    const QString templateHtml =
        QStringLiteral("<p><a href=\"{{USER_AGREEMENT_URL}}\">协议</a> "
                       "<a href=\"{{PRIVACY_POLICY_URL}}\">隐私</a> {{USER_AGREEMENT_URL}}</p>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString privacy = c.address + QStringLiteral("/privacy");
        const QString html = fillAgreementPlaceholders(templateHtml, c.address, privacy);
        EXPECT_FALSE(html.contains(QStringLiteral("{{")));
        // If the quote were not escaped, the third case would close the href early and leave a
        // real <b> element in the markup.
        EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
        EXPECT_EQ(linkTargets(html), (QStringList{c.address, privacy}));
    }
}
