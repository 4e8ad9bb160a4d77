#pragma once

#include <QString>

// How the application reaches the installation, numbered like g_networkType.
// Any other value is drawn as the local network and selects no choice tile.
enum NetStyle : int {
    NetStyleLocalNetwork = 0,
    NetStyleCloudServer = 1,
    NetStyleDnsServer = 2,
};

// The caption and picture of a style, as the network style dialog shows them.
QString netStyleCaption(int style);
QString netStyleIcon(int style);
