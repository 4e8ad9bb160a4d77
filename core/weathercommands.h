#pragma once

// Command senders of the weather station. A record of type 1 is read through
// the cloud server: the request, addressed to the record's server subnet and
// device, goes out wrapped in a relay frame by UDP to port 6000 of server_ip.

#include "core/weatherrecord.h"

void readWeatherData(const WeatherRecord &record);
void readWeatherWindUnit(const WeatherRecord &record);
