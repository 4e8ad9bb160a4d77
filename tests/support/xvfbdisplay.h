#pragma once

// An X server of 1920 x 1080 pixels (or another size given) for end-to-end tests that look at the
// application's screens, on the first free display number, in a side of a
// VirtualLan (X clients of that side reach it) or in the test's own network.

#include "tests/support/virtuallan.h"

#include <QProcess>
#include <QSize>
#include <QString>

class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Empty when the server did not come up.
    QString start(const VirtualLan *lan = nullptr, VirtualLan::Side side = VirtualLan::App,
                  const QSize &size = QSize(1920, 1080));
    void stop();

private:
    QString startOnce(const VirtualLan *lan, VirtualLan::Side side, const QSize &size);

    QProcess m_server;
    QString m_logPath;
};
