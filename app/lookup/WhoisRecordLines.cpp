#include "lookup/WhoisRecordLines.h"

#include <optional>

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

struct SplitLine {
    QStringView label; // empty when the line has none
    QStringView value;
};

SplitLine splitLine(QStringView line) {
    line = withoutListLetter(line);
    if (line.startsWith(u'[')) {
        const qsizetype close = line.left(MaxLabelLength + 2).indexOf(u']');
        if (close > 1)
            return {line.mid(1, close - 1), line.mid(close + 1).trimmed()};
        return {};
    }
    const QStringView head = line.left(MaxLabelLength + 1);
    qsizetype labelEnd = head.indexOf(u':');
    qsizetype valueStart = labelEnd + 1;
    if (labelEnd <= 0) {
        labelEnd = valueStart = labelGap(head);
        if (labelEnd <= 0) {
            if (line.size() > MaxLabelLength)
                return {};
            labelEnd = valueStart = line.size();
        }
    }
    return {line.left(labelEnd), line.mid(valueStart).trimmed()};
}

// Lower case, padding dots and blanks at the end dropped, inner blanks as one blank; written
// into a buffer that is reused from line to line.
void normaliseLabel(QStringView text, QString& into) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'.' || text[end - 1].isSpace()))
        --end;
    into.resize(0);
    bool blank = false;
    for (const QChar c : text.left(end).trimmed()) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank)
            into.append(u' ');
        blank = false;
        into.append(c.toLower());
    }
}

// The value a block line adds to its block: the line itself, or what follows a plain word label
// ("Name: Example Registrar" under "Registrar:").
QStringView blockValue(QStringView text) {
    const qsizetype colon = text.left(MaxLabelLength + 1).indexOf(u':');
    if (colon > 0) {
        bool wordLabel = true;
        for (const QChar c : text.left(colon))
            wordLabel = wordLabel && (c.isLetter() || c == u' ');
        if (wordLabel)
            return text.mid(colon + 1).trimmed();
    }
    return text;
}

// Whether a line belongs to the open block: it is indented deeper, or the block's label starts a
// line and the block runs on in unlabelled lines at the same margin ("Name servers:" over a list).
bool continuesBlock(QStringView text, qsizetype indent, qsizetype blockIndent) {
    return indent > blockIndent || (blockIndent == 0 && indent == 0 && !text.contains(u':'));
}

struct Block {
    std::optional<RegistryField> field; // none: a block under a label the rules do not know
    qsizetype indent = 0;
};

} // namespace

QList<RecordLine> readRecordLines(QStringView reply, const QHash<QString, RegistryField>& labels) {
    QList<RecordLine> lines;
    QString label;
    std::optional<Block> block;
    qsizetype start = 0;
    while (start < reply.size()) {
        qsizetype end = reply.indexOf(u'\n', start);
        if (end < 0)
            end = reply.size();
        const QStringView line = reply.mid(start, end - start);
        start = end + 1;

        const QStringView text = line.trimmed();
        if (text.isEmpty()) {
            block.reset();
            continue;
        }
        const qsizetype indent = indentOf(line);
        if (block && continuesBlock(text, indent, block->indent)) {
            if (block->field) {
                lines.append({*block->field, blockValue(text).left(MaxValueLength).toString()});
            }
        } else {
            block.reset();
        }

        const SplitLine split = splitLine(text);
        if (split.label.isEmpty())
            continue;
        normaliseLabel(split.label, label);
        const auto known = labels.constFind(label);
        const std::optional<RegistryField> field =
            known == labels.cend() ? std::nullopt : std::optional(*known);
        if (split.value.isEmpty() && !block)
            block = Block{field, indent};
        if (field && !split.value.isEmpty())
            lines.append({*field, split.value.left(MaxValueLength).toString()});
    }
    return lines;
}

} // namespace kelvarn
