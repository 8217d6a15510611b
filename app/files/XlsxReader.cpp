/*
 * Pulls every non-empty cell text out of an XLSX archive held in memory. XlsxArchive opens the zip
 * and unpacks parts as strict UTF-8, charging their sizes to one shared budget. sharedStrings
 * loads the shared string table first. sheetsInWorkbookOrder then resolves sheet parts through the
 * workbook's relationships, falling back to sorted worksheet part names. readSheet walks each
 * sheet's cells through cellText, which resolves shared and inline strings. Any unpack, encoding
 * or XML failure becomes an ImportError.
 */
#include "files/XlsxReader.h"

#include "files/ImportError.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace kelvarn {

namespace {

// The namespace of the r:id attribute on each sheet element, matched by URI so any prefix the file
// uses still matches.
const QString kRelationshipsNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// The archive in memory, and the budget of bytes its parts may still unpack to.
class XlsxArchive {
public:
    XlsxArchive(const QByteArray& bytes, qint64 budget)
        : budget_(budget) {
        zip_error_t error;
        zip_error_init(&error);
        // With freep set to 0 the buffer source neither takes nor frees the bytes, so the
        // QByteArray must outlive the archive; readXlsxCells keeps it alive for the whole read.
        zip_source_t* source = zip_source_buffer_create(
            bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
        if (source)
            archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        // After a failed open the source still belongs to this code and is freed here; after a
        // successful open the archive owns it.
        if (!archive_) {
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            if (source)
                zip_source_free(source);
            zip_error_fini(&error);
            throw ImportError(QStringLiteral("不是有效的 XLSX 文件 (") + reason + u')');
        }
        zip_error_fini(&error);
    }

    bool contains(const QString& name) const {
        return zip_name_locate(archive_.get(), name.toUtf8().constData(), 0) >= 0;
    }

    QStringList names() const {
        QStringList names;
        const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            if (const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(i), 0))
                names.append(QString::fromUtf8(name));
        }
        return names;
    }

    // The part's text; it must be strict UTF-8 and fit the remaining budget.
    QString text(const QString& name) {
        // The deleter closes the entry on every way out, including the throws below.
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
            zip_fopen(archive_.get(), name.toUtf8().constData(), 0), &zip_fclose);
        if (!entry)
            throw ImportError(QStringLiteral("无法读取 ") + name + QStringLiteral(": ") +
                              QString::fromUtf8(zip_strerror(archive_.get())));
        QByteArray bytes;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
            if (read < 0)
                throw ImportError(QStringLiteral("无法解压 ") + name);
            if (read == 0)
                break;
            // One budget covers all parts read from this archive, and it is checked per 64 KiB
            // chunk. With the default 1 GiB cap, parts of 120 MiB each pass eight times and fail
            // partway through the ninth.
            budget_ -= read;
            if (budget_ < 0)
                throw ImportError(QStringLiteral("文件解压后过大"));
            bytes.append(buffer, read);
        }
        // Decodes the whole part in one stateless call; hasError then reports any malformed byte
        // instead of letting a replacement character through.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder(bytes);
        if (decoder.hasError())
            throw ImportError(name + QStringLiteral(" 不是有效的 UTF-8 文本"));
        return text;
    }

private:
    // zip_discard closes the archive without writing anything back, which suits the read-only
    // open.
    struct Discard {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    std::unique_ptr<zip_t, Discard> archive_;
    qint64 budget_;
};

void failOnXmlError(const QXmlStreamReader& xml, const QString& part) {
    if (xml.hasError())
        throw ImportError(part + QStringLiteral(" 的 XML 有误: ") + xml.errorString());
}

// All text beneath the current element, at any depth; the reader ends on its end element.
QString textBeneath(QXmlStreamReader& xml) {
    QString text;
    // depth counts the elements open below the starting one and reaches 0 on its matching end
    // element. Example: <si><r><t>a</t></r><r><t>b</t></r></si> yields ab.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

QStringList sharedStrings(XlsxArchive& archive) {
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    QStringList strings;
    if (!archive.contains(part))
        return strings;
    QXmlStreamReader xml(archive.text(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(textBeneath(xml).trimmed());
    }
    failOnXmlError(xml, part);
    return strings;
}

// The worksheet parts as the workbook lists its sheets; empty when the workbook or its
// relationships are missing or name no sheet part in the archive.
QStringList sheetsInWorkbookOrder(XlsxArchive& archive) {
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    const QString relationsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!archive.contains(workbookPart) || !archive.contains(relationsPart))
        return {};
    QHash<QString, QString> targets;
    QXmlStreamReader relations(archive.text(relationsPart));
    while (!relations.atEnd()) {
        if (relations.readNext() == QXmlStreamReader::StartElement &&
            relations.name() == u"Relationship") {
            const QString target =
                relations.attributes().value(QStringLiteral("Target")).toString();
            // Absolute targets lose their leading slash, and relative ones resolve against xl/. So
            // worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml, and ../x.xml becomes x.xml.
            targets.insert(relations.attributes().value(QStringLiteral("Id")).toString(),
                           target.startsWith(u'/')
                               ? target.mid(1)
                               : QDir::cleanPath(QStringLiteral("xl/") + target));
        }
    }
    failOnXmlError(relations, relationsPart);
    QStringList sheets;
    QXmlStreamReader workbook(archive.text(workbookPart));
    while (!workbook.atEnd()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet") {
            const QString part =
                targets.value(workbook.attributes()
                                  .value(kRelationshipsNamespace, QStringLiteral("id"))
                                  .toString());
            // Only parts present in the archive are kept, so a sheet that points at a missing part
            // is skipped rather than failing the read.
            if (archive.contains(part))
                sheets.append(part);
        }
    }
    failOnXmlError(workbook, workbookPart);
    return sheets;
}

QStringList sheetsByName(const XlsxArchive& archive) {
    QStringList sheets;
    for (const QString& name : archive.names()) {
        if (name.startsWith(u"xl/worksheets/") && name.endsWith(u".xml") && !name.endsWith(u'/'))
            sheets.append(name);
    }
    // This is a plain string sort, so sheet10.xml comes before sheet2.xml.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

// The cell's text; the reader ends on the cell's end element.
QString cellText(QXmlStreamReader& xml, const QStringList& shared) {
    const QString type = xml.attributes().value(QStringLiteral("t")).toString();
    QString value;
    QString inlineText;
    bool hasInline = false;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            // Only v and is elements directly inside the cell are read. Other children, such as f,
            // are walked past by depth without collecting their text.
            if (depth == 1 && xml.name() == u"v") {
                value = textBeneath(xml).trimmed();
            } else if (depth == 1 && xml.name() == u"is") {
                inlineText += textBeneath(xml);
                hasInline = true;
            } else {
                ++depth;
            }
        }
    }
    // A shared-string cell stores an index into shared, and a non-numeric or out-of-range index
    // gives empty text. Example: a v of 2 with three shared strings gives the third one.
    if (type == u"s") {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        return ok && index >= 0 && index < shared.size() ? shared.at(index) : QString();
    }
    if (type == u"inlineStr")
        return hasInline ? inlineText : QString();
    // Any other type returns the trimmed stored v text, so a numeric cell gives its digits as
    // written in the part.
    return value;
}

void readSheet(XlsxArchive& archive, const QString& part, const QStringList& shared,
               QStringList& cells) {
    QXmlStreamReader xml(archive.text(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"c") {
            QString text = cellText(xml, shared).trimmed();
            if (!text.isEmpty())
                cells.append(std::move(text));
        }
    }
    failOnXmlError(xml, part);
}

} // namespace

QStringList readXlsxCells(const QByteArray& workbook, const XlsxLimits& limits) {
    // The archive borrows the workbook's bytes, and this reference keeps them alive until every
    // sheet has been read.
    XlsxArchive archive(workbook, limits.maxUnpackedBytes);
    const QStringList shared = sharedStrings(archive);
    QStringList sheets = sheetsInWorkbookOrder(archive);
    if (sheets.isEmpty())
        sheets = sheetsByName(archive);
    QStringList cells;
    for (const QString& sheet : sheets)
        readSheet(archive, sheet, shared, cells);
    return cells;
}

} // namespace kelvarn
