/*
 * Answers whether a device record's firmware is recent enough for schedules, by parsing the stored
 * version field and passing it with the device type to the shared version check.
 */
#include "pages/operate/schedulegates.h"

#include "core/conversions.h"
#include "core/fixedtext.h"
#include "storage/firmwareversions.h"

namespace {

bool slotSupportsSchedule(const LightRecord &light, int slot)
{
    return scheduleVersionSupported(LightSchedule, light.original_type[slot],
                                    parseFirmwareVersion(fieldText(light.version[slot])));
}

} // namespace

bool lightSupportsSchedule(const LightRecord &light)
{
    if (light.light_type == LightTypeScene)
        return false;
    if (light.light_type != LightTypeMultiChannel)
        return slotSupportsSchedule(light, 0);
    // Slot 3 counts only with a white channel; otherwise its version is not looked at. The loop
    // stops at the first slot that fails.
    const int slotCount = hasWhiteChannel(light) ? 4 : 3;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!slotSupportsSchedule(light, slot))
            return false;
    }
    return true;
}

bool climateSupportsSchedule(const AirConditionerRecord &record, int scheduleKind)
{
    return scheduleVersionSupported(scheduleKind, record.original_type,
                                    parseFirmwareVersion(fieldText(record.version)));
}
