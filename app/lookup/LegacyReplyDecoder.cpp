#include "lookup/LegacyReplyDecoder.h"

#include <iconv.h>

namespace kelvarn {

namespace {

struct Utf8Census {
    qsizetype wellFormed = 0; // multi-byte sequences
    qsizetype malformed = 0;  // bytes that start no valid sequence
};

Utf8Census utf8Census(const QByteArray& bytes) {
    Utf8Census census;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k)
            valid = (data[i + k] & 0xC0) == 0x80;
        if (valid) {
            ++census.wellFormed;
            i += length;
        } else {
            ++census.malformed;
            ++i;
        }
    }
    return census;
}

// The bytes converted strictly from encoding; none at the first byte that is not valid in it.
std::optional<QString> convertStrictly(const QByteArray& bytes, const char* encoding) {
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray input = bytes;
    QByteArray output(bytes.size() * 3 + 16, Qt::Uninitialized);
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(output);
}

// The share of the non-ASCII characters of text that lie in [first, last].
double shareIn(const QString& text, char16_t first, char16_t last) {
    qsizetype wide = 0;
    qsizetype inRange = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        ++wide;
        if (c.unicode() >= first && c.unicode() <= last)
            ++inRange;
    }
    return wide == 0 ? 0.0 : double(inRange) / double(wide);
}

// The share of the non-ASCII characters of text that stand next to another: East Asian text
// runs in words of such characters, while accented letters of a Latin-1 reply read in an East
// Asian encoding come out as single characters between ASCII letters.
double runShare(const QString& text) {
    qsizetype wide = 0;
    qsizetype inRuns = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < 0x80)
            continue;
        ++wide;
        const bool before = i > 0 && text.at(i - 1).unicode() >= 0x80;
        const bool after = i + 1 < text.size() && text.at(i + 1).unicode() >= 0x80;
        inRuns += before || after;
    }
    return wide == 0 ? 0.0 : double(inRuns) / double(wide);
}

std::optional<QString> eastAsianText(const QByteArray& bytes) {
    const std::optional<QString> japanese = convertStrictly(bytes, "EUC-JP");
    const std::optional<QString> korean = convertStrictly(bytes, "EUC-KR");
    const std::optional<QString> chinese = convertStrictly(bytes, "BIG5");
    // Kana are rare in the other two read as EUC-JP; Hangul syllables make up most of Korean.
    if (japanese && shareIn(*japanese, u'\u3040', u'\u30FF') >= 0.2)
        return japanese;
    if (korean && shareIn(*korean, u'\uAC00', u'\uD7A3') >= 0.5)
        return korean;
    if (chinese)
        return chinese;
    return japanese ? japanese : korean;
}

std::optional<QString> eastAsian(const QByteArray& bytes) {
    std::optional<QString> text = eastAsianText(bytes);
    if (text && runShare(*text) < 0.5)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> decodeLegacyReply(const QByteArray& bytes) {
    // ISO-2022-JP is seven-bit: its escape sequences are what sets it apart from ASCII.
    if (bytes.contains("\x1b$B") || bytes.contains("\x1b$@"))
        return convertStrictly(bytes, "ISO-2022-JP");
    const Utf8Census census = utf8Census(bytes);
    // A few malformed bytes among many good sequences are damage (a reply cut at the size
    // limit, a stray byte), not another encoding.
    if (census.malformed == 0 || census.wellFormed >= 4 * census.malformed)
        return std::nullopt;
    if (std::optional<QString> text = eastAsian(bytes))
        return text;
    if (census.wellFormed == 0)
        return QString::fromLatin1(bytes);
    return std::nullopt;
}

} // namespace kelvarn
