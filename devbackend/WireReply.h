#pragma once

#include "service/ApiEnvelope.h"
#include "service/RequestSigner.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace kelvarn::devbackend {

// Every parameter of a request: query string, form body or the plain fields of a multipart body.
ApiParams requestParams(const httplib::Request& request);

// Whether the application key and the signature are right; the check uses the same build
// constants as the client, the shared secret of the pair.
QString signatureProblem(const ApiParams& params);

void sendWire(httplib::Response& response, int code, const QString& msg,
              const QJsonValue& data = QJsonValue::Null);
// Wire success with the given payload.
void sendData(httplib::Response& response, const QJsonValue& data);
// Wire success whose payload is the service's reply: Code, Msg and any further members.
void sendResult(httplib::Response& response, int code, const QString& msg,
                const QJsonObject& members = {});

} // namespace kelvarn::devbackend
