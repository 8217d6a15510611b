/*
 * Hands out one lazily made QNetworkAccessManager, parented to the application object; the
 * QPointer lets a later call replace a destroyed one.
 */
#include "lookup/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace kelvarn {

QNetworkAccessManager& sharedNetworkAccess() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace kelvarn
