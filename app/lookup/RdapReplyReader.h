#pragma once

#include "lookup/LookupResult.h"

#include <QByteArray>

#include <stdexcept>

namespace kelvarn {

// An RDAP body that is not JSON, or whose members have the wrong types.
class RdapFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills result from the JSON body of a successful RDAP domain answer: an object without
// "errorCode" is a registration (dates from its events, name servers, registrar); anything else
// means not registered, or rate-limited when the error says so. Registrant, e-mail and domain
// status are left alone. Raises RdapFormatError when the body cannot be read.
void readRdapReply(const QByteArray& body, LookupResult& result);

} // namespace kelvarn
