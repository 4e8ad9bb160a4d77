/*
 * Passes type and version on to energyVersionSupported and returns its answer.
 */
#include "energy_logs_messages/energysupport.h"

#include "storage/firmwareversions.h"

bool isEnergySupported(int type, float version)
{
    return energyVersionSupported(type, version);
}
