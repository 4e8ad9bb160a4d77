#include "storage/cloudservice.h"

#include "core/appsettings.h"

#include <QDebug>
#include <QUrl>

namespace {

const QString kGroup = QStringLiteral("project");
const QString kKey = QStringLiteral("cloud_host");
// TEST-NET-1: reserved for documentation, routed nowhere.
const QString kDefaultHost = QStringLiteral("192.0.2.1");
constexpr int kPort = 6001;

QString serviceUrl(const QString &path)
{
    const QString host = cloudServiceHost();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Strict parsing: a host with a path, user or port in it is not a host.
    url.setHost(host, QUrl::StrictMode);
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        qWarning() << "unusable cloud service host:" << host;
        return QString();
    }
    url.setPort(kPort);
    url.setPath(path);
    return url.toString();
}

} // namespace

QString cloudServiceHost()
{
    QString host;
    iniValue(kGroup, kKey, host);
    return host.isEmpty() ? kDefaultHost : host;
}

QString cloudUploadUrl()
{
    return serviceUrl(QStringLiteral("/v1/dbUpload"));
}

QString cloudDownloadUrl()
{
    return serviceUrl(QStringLiteral("/v1/dbDownload"));
}
