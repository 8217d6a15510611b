#pragma once

#include "service/ApiEnvelope.h"
#include "service/RequestSigner.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace kelvarn::devbackend {

// Every parameter of a request: query string, form body or the plain fields of a multipart body.
ApiParams requestParams(const httplib::Request& request);

// Why a request is refused before it reaches its endpoint, or an empty text: the application key,
// `version` and `timestamp` must be present, the timestamp within freshness of now (so a captured
// request cannot be replayed later) and the signature right. The check uses the same build
// constants as the client, the shared secret of the pair.
QString requestProblem(const ApiParams& params, std::chrono::system_clock::time_point now,
                       std::chrono::seconds freshness);

void sendWire(httplib::Response& response, int code, const QString& msg,
              const QJsonValue& data = QJsonValue::Null);
// Wire success with the given payload.
void sendData(httplib::Response& response, const QJsonValue& data);
// Wire success whose payload is the service's reply: Code, Msg and any further members.
void sendResult(httplib::Response& response, int code, const QString& msg,
                const QJsonObject& members = {});

} // namespace kelvarn::devbackend
