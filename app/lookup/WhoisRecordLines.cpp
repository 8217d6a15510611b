#include "lookup/WhoisRecordLines.h"

namespace kelvarn {

namespace {

// Labels are short; a longer head of a line is prose, not a label.
constexpr qsizetype MaxLabelLength = 64;
// A value longer than this is not a field a lookup keeps.
constexpr qsizetype MaxValueLength = 512;

qsizetype indentOf(QStringView line) {
    qsizetype indent = 0;
    while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t'))
        ++indent;
    return indent;
}

// Lower case, padding dots and blanks at the end dropped, inner blanks as one blank.
QString normalisedLabel(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'.' || text[end - 1].isSpace()))
        --end;
    return text.left(end).toString().simplified().toLower();
}

// "a. [Label]" and "a [Label]": the list letter of the Japanese and Malaysian layouts.
QStringView withoutListLetter(QStringView line) {
    if (line.size() > 3 && line[0].isLetter() && (line[1] == u'.' || line[1] == u' ')) {
        const QStringView rest = line.mid(2).trimmed();
        if (rest.startsWith(u'['))
            return rest;
    }
    return line;
}

qsizetype labelGap(QStringView line) {
    const qsizetype tab = line.indexOf(u'\t');
    const qsizetype blanks = line.indexOf(u"  ");
    if (tab < 0)
        return blanks;
    return blanks < 0 ? tab : std::min(tab, blanks);
}

// The label and value of one trimmed line; an empty label when the line has none.
RecordLine splitLine(QStringView line) {
    line = withoutListLetter(line);
    qsizetype labelEnd = -1;
    qsizetype valueStart = -1;
    if (line.startsWith(u'[')) {
        labelEnd = line.indexOf(u']');
        if (labelEnd > 1 && labelEnd <= MaxLabelLength) {
            return {normalisedLabel(line.mid(1, labelEnd - 1)),
                    line.mid(labelEnd + 1).trimmed().left(MaxValueLength).toString()};
        }
        return {};
    }
    labelEnd = line.left(MaxLabelLength + 1).indexOf(u':');
    if (labelEnd > 0) {
        valueStart = labelEnd + 1;
    } else {
        labelEnd = labelGap(line.left(MaxLabelLength + 1));
        valueStart = labelEnd;
        if (labelEnd <= 0) {
            if (line.size() > MaxLabelLength)
                return {};
            labelEnd = valueStart = line.size();
        }
    }
    return {normalisedLabel(line.left(labelEnd)),
            line.mid(valueStart).trimmed().left(MaxValueLength).toString()};
}

// The value a block line adds to its block: the line itself, or what follows a plain word label
// ("Name: Example Registrar" under "Registrar:").
QString blockValue(QStringView text) {
    const qsizetype colon = text.left(MaxLabelLength + 1).indexOf(u':');
    if (colon > 0) {
        bool wordLabel = true;
        for (const QChar c : text.left(colon))
            wordLabel = wordLabel && (c.isLetter() || c == u' ');
        if (wordLabel)
            text = text.mid(colon + 1).trimmed();
    }
    return text.left(MaxValueLength).toString();
}

// Whether a line belongs to the open block: it is indented deeper, or the block's label starts a
// line and the block runs on in unlabelled lines at the same margin ("Name servers:" over a list).
bool continuesBlock(QStringView text, qsizetype indent, qsizetype blockIndent) {
    return indent > blockIndent || (blockIndent == 0 && indent == 0 && !text.contains(u':'));
}

} // namespace

QList<RecordLine> readRecordLines(QStringView reply) {
    QList<RecordLine> lines;
    QString blockLabel;
    qsizetype blockIndent = 0;
    qsizetype start = 0;
    while (start < reply.size()) {
        qsizetype end = reply.indexOf(u'\n', start);
        if (end < 0)
            end = reply.size();
        const QStringView line = reply.mid(start, end - start);
        start = end + 1;

        const QStringView text = line.trimmed();
        if (text.isEmpty()) {
            blockLabel.clear();
            continue;
        }
        const qsizetype indent = indentOf(line);
        if (!blockLabel.isEmpty() && continuesBlock(text, indent, blockIndent))
            lines.append({blockLabel, blockValue(text)});
        else
            blockLabel.clear();

        RecordLine split = splitLine(text);
        if (split.label.isEmpty())
            continue;
        if (split.value.isEmpty() && blockLabel.isEmpty()) {
            blockLabel = split.label;
            blockIndent = indent;
        }
        lines.append(std::move(split));
    }
    return lines;
}

} // namespace kelvarn
