/*
 * Turns a transport reply into an ApiEnvelope in three steps. The Content-Type charset picks a
 * decoder, the decoded text must parse as a JSON object, and then the wire envelope's Code and
 * Data are normalised. A status other than 200 fails before any decoding. Any exception thrown
 * while decoding or parsing becomes a failure whose message starts with "解析异常: ", so parseEnvelope
 * itself returns in every case.
 */
#include "service/EnvelopeParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <stdexcept>

namespace kelvarn {
namespace {

enum class Charset { Latin1, Ascii, Utf8 };

// Compared after lower-casing and unquoting, so "US-ASCII" and "\"ascii\"" both match.
const QList<QByteArray>& asciiNames() {
    static const QList<QByteArray> names{
        "us-ascii",       "ascii",          "iso646-us",       "us",
        "cp367",          "ibm367",         "csascii",         "iso-ir-6",
        "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991"};
    return names;
}

// The charset parameter decides; without one, JSON is UTF-8 and anything else Latin-1, as the
// HTTP defaults say. Latin-1 names and unknown names both read as Latin-1.
Charset charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    // Only the first charset parameter counts: whatever it names is returned, and later ones are
    // never looked at. Example: "text/html; charset=\"UTF-8\"" lowers and unquotes to utf-8 and
    // gives Utf8.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray name = parameter.mid(equals + 1).trimmed().toLower();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        if (name == "utf-8" || name == "csutf8")
            return Charset::Utf8;
        if (asciiNames().contains(name))
            return Charset::Ascii;
        return Charset::Latin1;
    }
    return mediaType == "application/json" ? Charset::Utf8 : Charset::Latin1;
}

QString decodeBody(const QByteArray& body, Charset charset) {
    switch (charset) {
    case Charset::Latin1:
        return QString::fromLatin1(body);
    case Charset::Ascii:
        // ASCII is strict: a single byte above 0x7f fails the whole reply instead of being read as
        // Latin-1.
        for (const char byte : body) {
            if (static_cast<unsigned char>(byte) > 0x7f)
                throw std::runtime_error("Invalid ASCII byte in reply body");
        }
        return QString::fromLatin1(body);
    case Charset::Utf8: {
        // The whole body is decoded in one stateless pass; an invalid or truncated sequence sets
        // hasError, which becomes a parse failure.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (decoder.hasError())
            throw std::runtime_error("Invalid UTF-8 in reply body");
        return text;
    }
    }
    return {};
}

QJsonObject parseObject(const QString& text) {
    QJsonParseError error;
    // The text is re-encoded as UTF-8 for the JSON parser, whatever charset it was decoded from.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString() + " at offset " +
                                 std::to_string(error.offset));
    if (!document.isObject())
        throw std::runtime_error("The reply is not a JSON object");
    return document.object();
}

QString messageOr(const QJsonObject& envelope, const QString& fallback) {
    const QJsonValue msg = envelope.value(QStringLiteral("Msg"));
    return msg.isString() ? msg.toString() : fallback;
}

ApiEnvelope normalise(const QJsonObject& envelope) {
    const QJsonValue code = envelope.value(QStringLiteral("Code"));
    // Only a numeric Code equal to wireOkCode counts as success; a Code sent as a string goes to
    // the failure branch.
    if (code.isDouble() && code.toDouble() == ApiEnvelope::wireOkCode) {
        const QJsonValue data = envelope.value(QStringLiteral("Data"));
        // An object payload becomes the envelope itself. A list or a string is wrapped with
        // serviceOkCode and an empty message. Any other Data, including none, is a failure.
        if (data.isObject())
            return ApiEnvelope(data.toObject());
        if (data.isArray() || data.isString())
            return ApiEnvelope::withCode(ApiEnvelope::serviceOkCode, QString(), data);
        return ApiEnvelope::failure(messageOr(envelope, QStringLiteral("数据类型错误")));
    }
    // A missing or null Code becomes clientFailureCode; any other Code, even a non-numeric one, is
    // kept as received. A missing or non-string Msg reads "未知错误".
    QJsonObject failure{{QStringLiteral("Code"), code.isUndefined() || code.isNull()
                                                     ? QJsonValue(ApiEnvelope::clientFailureCode)
                                                     : code},
                        {QStringLiteral("Msg"), messageOr(envelope, QStringLiteral("未知错误"))}};
    return ApiEnvelope(failure);
}

} // namespace

ApiEnvelope parseEnvelope(const HttpReply& reply) {
    if (reply.status != 200)
        return ApiEnvelope::failure(QStringLiteral("网络异常: ") + QString::number(reply.status));
    try {
        return normalise(parseObject(decodeBody(reply.body, charsetOf(reply.contentType))));
    } catch (const std::exception& error) {
        return ApiEnvelope::failure(QStringLiteral("解析异常: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace kelvarn
