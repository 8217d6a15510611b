#pragma once

#include "lookup/RegistryRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace kelvarn {

// One value of a WHOIS reply under a label the registry's rules know.
struct RecordLine {
    RegistryField field;
    QString value;
};

// The values of a reply under the known labels (lower case, as in RegistryRules::labels), in
// the registries' common layouts: "label: value", "[label] value" (also after a list letter such
// as "a."), "label.......: value", "label<tab or blanks>value", and a label alone over a block of
// values, one a line, indented deeper or (for a label at the margin) unlabelled at the margin.
// Labels are compared lower case with padding dots dropped and inner blanks as one blank. One
// pass; each line is looked at a bounded number of times and lines under unknown labels cost no
// allocation.
QList<RecordLine> readRecordLines(QStringView reply, const QHash<QString, RegistryField>& labels);

} // namespace kelvarn
