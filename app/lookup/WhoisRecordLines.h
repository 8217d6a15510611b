#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace kelvarn {

// One labelled value of a WHOIS reply; the label in lower case without padding dots.
struct RecordLine {
    QString label;
    QString value;
};

// The labelled values of a reply in the registries' common layouts: "label: value",
// "[label] value" (also after a list letter such as "a."), "label.......: value",
// "label<tab or blanks>value", and a label alone over an indented block of values, one value per
// block line. Lines without a label give nothing. One pass; each line is looked at a bounded
// number of times.
QList<RecordLine> readRecordLines(QStringView reply);

} // namespace kelvarn
