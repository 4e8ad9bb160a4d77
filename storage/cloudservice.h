#pragma once

// Where the cloud project service is reached. Its host is the setting
// "cloud_host" of the INI group "project" (an IPv4 address or host name); the
// port and the request paths are fixed.

#include <QString>

// The host; without a setting a documentation-only address, so that nothing is
// reached until an installer sets the real one.
QString cloudServiceHost();

// "http://<host>:6001/v1/dbUpload" and ".../v1/dbDownload"; empty when the
// setting is not a usable host.
QString cloudUploadUrl();
QString cloudDownloadUrl();
