#include "storage/energymeterrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"
#include "storage/projectlist.h"

#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Reads up to count numbers joined by "-", as "%d-%d-%d" would; returns how
// many were read.
int readInts(const QString &text, int *out, int count)
{
    const QByteArray bytes = text.toUtf8();
    const char *p = bytes.constData();
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (*p != '-')
                return k;
            ++p;
        }
        char *end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
            return k;
        out[k] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
        p = end;
    }
    return count;
}

int readFloats(const QString &text, float *out, int count)
{
    const QByteArray bytes = text.toUtf8();
    const char *p = bytes.constData();
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (*p != '-')
                return k;
            ++p;
        }
        char *end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p)
            return k;
        out[k] = value;
        p = end;
    }
    return count;
}

int decimal(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

PowerMeterRecord powerMeterFromTexts(const PowerMeterTexts &texts, int roomId)
{
    PowerMeterRecord r;
    r.type = texts.type;
    if (r.type == PowerMeterDevices) {
        readInts(texts.subnetId, r.subnet_ids, 3);
        readInts(texts.deviceId, r.device_ids, 3);
        readFloats(texts.ladder, r.ladder, 4);
        r.subnet_id = r.subnet_ids[0];
        r.device_id = r.device_ids[0];
        readInts(texts.degree, r.degree, 3);
        bool ok = false;
        const float rental = texts.rental.trimmed().toFloat(&ok);
        r.electricity_rental = ok ? rental : 0;
    } else {
        r.subnet_id = decimal(texts.subnetId);
        r.device_id = decimal(texts.deviceId);
        if (r.type == PowerMeterThreePhase)
            r.channel = decimal(texts.channel);
    }
    copyToField(r.price_unit, texts.priceUnit);
    r.room_id = roomId;
    return r;
}

bool roomPowerMeter(int roomId, PowerMeterRecord &record)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select type,subnet_id,device_id,channel,degree,ladder,price_unit from tbl_power_meter "
                       "where room_id = ? order by id"),
        {roomId});
    if (!query.next())
        return false;
    PowerMeterTexts texts;
    texts.type = query.value(0).toInt();
    texts.subnetId = query.value(1).toString();
    texts.deviceId = query.value(2).toString();
    texts.channel = query.value(3).toString();
    texts.degree = query.value(4).toString();
    texts.ladder = query.value(5).toString();
    texts.priceUnit = query.value(6).toString();
    if (texts.type == PowerMeterDevices)
        texts.rental = projectValue(currentProjectName(), QStringLiteral("electricity_rental"));
    record = powerMeterFromTexts(texts, roomId);
    return true;
}
