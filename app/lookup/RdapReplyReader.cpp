/*
 * Turns an RDAP body into a status and, for a registration, its dates, name servers and registrar.
 * parseJson accepts any JSON text. readRdapReply then treats an object without errorCode as a
 * registered domain and passes it to the three readers, which skip a missing or non-array
 * top-level member. RdapFormatError is thrown for a body that is not JSON, a present roles or
 * vcardArray that is not an array, a name server that is not an object, and vCard properties that
 * are not an array.
 */
#include "lookup/RdapReplyReader.h"

#include "lookup/DateNormalizer.h"
#include "lookup/WhoisFieldExtractor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace kelvarn {

namespace {

QString textOf(const QJsonValue& value) {
    // Numbers and booleans become text through QVariant: an errorCode of 429 reads as "429",
    // whether it is a number or a string.
    return value.isUndefined() || value.isNull() ? QString() : value.toVariant().toString();
}

// A member that must be an array when present.
QJsonArray arrayMember(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    // Only an absent member counts as an empty array; null or any other type is an error.
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw RdapFormatError(std::string("member \"") + key.data() + "\" is not an array");
    return value.toArray();
}

void readEvents(const QJsonObject& answer, LookupResult& result) {
    const QJsonValue events = answer.value(QLatin1StringView("events"));
    if (!events.isArray())
        return;
    for (const QJsonValue& event : events.toArray()) {
        if (!event.isObject())
            continue;
        const QJsonObject object = event.toObject();
        const QString action = textOf(object.value(QLatin1StringView("eventAction"))).toLower();
        const QString date = textOf(object.value(QLatin1StringView("eventDate")));
        // The action is matched by substring, so "reregistration" also sets the created date and
        // "registrar expiration" the expiry date; with several such events, the last one wins.
        if (action.contains(u"registration"))
            result.createdDate = normalizeDate(date);
        if (action.contains(u"expiration"))
            result.expiryDate = normalizeDate(date);
    }
}

void readNameServers(const QJsonObject& answer, LookupResult& result) {
    const QJsonValue servers = answer.value(QLatin1StringView("nameservers"));
    if (!servers.isArray())
        return;
    QStringList names;
    for (const QJsonValue& server : servers.toArray()) {
        if (!server.isObject())
            throw RdapFormatError("a name server is not an object");
        const QString name =
            cleanValue(textOf(server.toObject().value(QLatin1StringView("ldhName"))));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // An empty nameservers array still sets result.nameServers, to an empty string; blank and
    // repeated names are dropped, keeping the order they were first seen in.
    result.nameServers = names.join(u',');
}

void readRegistrar(const QJsonObject& answer, LookupResult& result) {
    const QJsonValue entities = answer.value(QLatin1StringView("entities"));
    if (!entities.isArray())
        return;
    for (const QJsonValue& entity : entities.toArray()) {
        if (!entity.isObject())
            continue;
        const QJsonObject object = entity.toObject();
        if (!arrayMember(object, QLatin1StringView("roles")).contains(QStringLiteral("registrar")))
            continue;
        const QJsonArray vcard = arrayMember(object, QLatin1StringView("vcardArray"));
        // A vCard is ["vcard", [properties]]; with fewer than two elements there are no properties
        // to read.
        if (vcard.size() < 2)
            continue;
        if (!vcard.at(1).isArray())
            throw RdapFormatError("the vCard properties are not an array");
        for (const QJsonValue& property : vcard.at(1).toArray()) {
            // A property that is not an array reads as an empty array and is skipped. A property
            // with fewer than four elements gives at(3) as undefined, and so an empty registrar.
            const QJsonArray fields = property.toArray();
            if (!fields.isEmpty() && fields.at(0) == QStringLiteral("fn"))
                result.registrar = cleanValue(textOf(fields.at(3)));
        }
    }
}

bool isRateLimitAnswer(const QJsonObject& answer) {
    const QJsonValue code = answer.value(QLatin1StringView("errorCode"));
    if (textOf(code) == u"429")
        return true;
    const QJsonValue description = answer.value(QLatin1StringView("description"));
    QString text;
    if (description.isArray()) {
        for (const QJsonValue& line : description.toArray())
            text += textOf(line) + u' ';
    } else {
        text = textOf(description);
    }
    text = text.toLower();
    // This is a substring test, so "query rate limit exceeded" counts as a refusal. An error
    // without these words reads as Available.
    return text.contains(u"too fast") || text.contains(u"limit");
}

// Any JSON text, not only an object or an array: QJsonDocument reads those two alone, so a
// lone value (null, a number, a string) is read as the one element of an array around it.
QJsonValue parseJson(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // For example, the body null fails the first parse, is read again as [null] and comes back as
    // a null value, which readRdapReply takes as Available. An empty body gives [] of size 0 and
    // throws with the first parse's error.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']');
    if (wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().first();
    throw RdapFormatError("invalid JSON: " + parseError.errorString().toStdString());
}

} // namespace

void readRdapReply(const QByteArray& body, LookupResult& result) {
    const QJsonValue value = parseJson(body);
    const QJsonObject answer = value.toObject();
    if (value.isObject() && !answer.contains(QLatin1StringView("errorCode"))) {
        // The status is set before the readers run, so a RdapFormatError from one of them leaves
        // Registered and any fields already filled.
        result.setStatus(RegStatus::Registered);
        readEvents(answer, result);
        readNameServers(answer, result);
        readRegistrar(answer, result);
        return;
    }
    // An array, a lone value or an object with errorCode ends here; only an object can count as
    // rate-limited, since toObject of anything else is empty.
    result.setStatus(value.isObject() && isRateLimitAnswer(answer) ? RegStatus::RateLimited
                                                                   : RegStatus::Available);
}

} // namespace kelvarn
