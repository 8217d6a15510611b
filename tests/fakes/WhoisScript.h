#pragma once

#include <QByteArray>

namespace kelvarn::fakes {

// How the fake WHOIS server answers one query.
struct WhoisScript {
    enum class Behaviour {
        Reply,            // send the reply, then close
        ReplyThenSilence, // send the reply, then keep the connection open without a word
        AcceptAndClose,   // accept the connection and close it at once
        EndlessStream,    // send the reply over and over until the client leaves
    };

    Behaviour behaviour = Behaviour::Reply;
    QByteArray reply;
    int delayMs = 0; // wait this long after the query before answering
};

} // namespace kelvarn::fakes
