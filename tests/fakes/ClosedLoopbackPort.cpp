/*
 * Returns a port the system just handed out, released again when the local server is destroyed on
 * return.
 */
#include "fakes/ClosedLoopbackPort.h"

#include <QTcpServer>

namespace kelvarn::fakes {

quint16 closedLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace kelvarn::fakes
