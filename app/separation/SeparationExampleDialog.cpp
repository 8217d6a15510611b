/*
 * Fills a DialogFrame with a title and two worked examples. Each example is a heading, a wish and
 * the conditions that achieve it. A default confirm button then accepts the dialog.
 */
#include "separation/SeparationExampleDialog.h"

#include "ui/DialogFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

SeparationExampleDialog::SeparationExampleDialog(QWidget* parent)
    : QDialog(parent) {
    const DialogFrame frame =
        DialogFrame::build(*this, QStringLiteral("separationExampleDialog"), 480);
    frame.title->setText(QStringLiteral("操作举例"));
    // The message label is hidden but still used as the anchor: the example labels are inserted
    // right after its place in the body.
    frame.message->hide();
    struct Example {
        const char16_t* heading;
        const char16_t* wish;
        const char16_t* how;
    };
    const Example examples[] = {
        {u"举例一：", u"我想挑出【4数字无04.com】和【4数字无04.cn】",
         u"则分类选择纯数字；排除字符填写0,4；长度4-4；后缀选择.com、.cn"},
        {u"举例二：", u"我想挑出【数字+字母的三杂com】",
         u"则分类选择杂米；排除字符填写-；长度3-3；后缀选择.com"},
    };
    // at advances after every insert, so the labels appear in array order: heading, wish and how,
    // for each example in turn.
    int at = frame.body->indexOf(frame.message) + 1;
    for (const Example& example : examples) {
        auto* heading = new QLabel(QString::fromUtf16(example.heading), this);
        heading->setObjectName(QStringLiteral("separationExampleHeading"));
        auto* wish = new QLabel(QString::fromUtf16(example.wish), this);
        wish->setWordWrap(true);
        auto* how = new QLabel(QString::fromUtf16(example.how), this);
        how->setWordWrap(true);
        // The "role" property lets the style sheet set the how line apart from the wish.
        how->setProperty("role", QStringLiteral("hint"));
        for (QLabel* label : {heading, wish, how})
            frame.body->insertWidget(at++, label);
    }
    auto* confirm = DialogFrame::addButton(frame, *this, QStringLiteral("确定"),
                                           QStringLiteral("separationExampleConfirm"), "primary");
    // As the default button, it is triggered by pressing Enter.
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kelvarn
