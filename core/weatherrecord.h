#pragma once

#include <QtGlobal>

// One row of tbl_weather, passed by value. Texts are NUL-terminated UTF-8 of
// at most 127 bytes.
struct WeatherRecord
{
    qint32 type = 0;  // 0 read directly on the bus, 1 through the cloud server
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    qint32 server_subnet_id = 0;  // the station as addressed through the cloud server
    qint32 server_device_id = 0;
    qint32 room_id = 0;
    char ip_port_mac[128] = {};  // remote gateway id: eight hex groups joined by "-"
    char password[128] = {};     // remote gateway password, 4 characters
    char server_ip[128] = {};    // cloud server address or host name
};
