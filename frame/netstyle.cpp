/*
 * Maps a network style number to its translated caption and to the resource path of its picture.
 */
#include "frame/netstyle.h"

#include <QCoreApplication>

QString netStyleCaption(int style)
{
    switch (style) {
    case NetStyleCloudServer:
        return QCoreApplication::translate("NetStyle", "Cloud Server");
    case NetStyleDnsServer:
        return QCoreApplication::translate("NetStyle", "DNS Server");
    // The local network has no case of its own: 0 lands here together with unknown numbers such as
    // 7, so the caption is never missing.
    default:
        return QCoreApplication::translate("NetStyle", "Local Network");
    }
}

QString netStyleIcon(int style)
{
    switch (style) {
    case NetStyleCloudServer:
        return QStringLiteral(":/myImages/png/network/icon-connection-cloudserver.png");
    case NetStyleDnsServer:
        return QStringLiteral(":/myImages/png/network/icon-connection-dnsserver.png");
    default:
        return QStringLiteral(":/myImages/png/network/icon-connection-localnetwork.png");
    }
}
