/*
 * Holds one asked mode per panel area in a single process-wide table; remembering an area again
 * replaces its earlier mode.
 */
#include "tiles/metering_security/securityduress.h"

#include <QHash>

namespace {

quint64 areaKey(const SecurityRecord &area)
{
    // Each part is cut to eight bits and gets its own byte: subnet 1, device 2, area 3 gives
    // 0x010203.
    return (quint64(quint8(area.subnet_id)) << 16) | (quint64(quint8(area.device_id)) << 8) | quint8(area.area_no);
}

QHash<quint64, int> &standingPanics()
{
    static QHash<quint64, int> panics;
    return panics;
}

} // namespace

void rememberSilentPanic(const SecurityRecord &area, int askedMode)
{
    standingPanics().insert(areaKey(area), askedMode);
}

std::optional<int> silentPanicMode(const SecurityRecord &area)
{
    const auto found = standingPanics().constFind(areaKey(area));
    if (found == standingPanics().constEnd())
        return std::nullopt;
    return *found;
}

void forgetSilentPanic(const SecurityRecord &area)
{
    standingPanics().remove(areaKey(area));
}
