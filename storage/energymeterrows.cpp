#include "storage/energymeterrows.h"

#include "core/fixedtext.h"
#include "storage/cppsqlite3db.h"
#include "storage/projectlist.h"

#include <QSqlQuery>
#include <QVariant>

#include <QtNumeric>

#include <climits>

namespace {

// The characters of one number at p, as "%d" (or with `fraction`, "%f")
// would take them: blanks, a sign, digits, then a fraction and an exponent.
// Read by hand rather than by strtol/strtof, whose decimal point is the
// system locale's. "nan" and "inf" are no numbers here.
QByteArray numberAt(const char *&p, bool fraction)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    const char *begin = p;
    const char *q = p;
    if (*q == '+' || *q == '-')
        ++q;
    const auto digits = [&q] {
        const char *from = q;
        while (*q >= '0' && *q <= '9')
            ++q;
        return q > from;
    };
    bool any = digits();
    if (fraction && *q == '.') {
        ++q;
        any = digits() || any;
    }
    if (!any)
        return QByteArray();
    if (fraction && (*q == 'e' || *q == 'E')) {
        const char *mark = q;
        ++q;
        if (*q == '+' || *q == '-')
            ++q;
        if (!digits())
            q = mark;
    }
    p = q;
    return QByteArray(begin, int(q - begin));
}

// Reads up to count numbers joined by "-", as "%d-%d-%d" would; returns how
// many were read. The first part that is no number ends the reading.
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
        const QByteArray number = numberAt(p, false);
        bool ok = false;
        const qlonglong value = number.toLongLong(&ok);
        if (number.isEmpty())
            return k;
        // Digits beyond the range stand for its end, as they would in strtol.
        out[k] = !ok ? (number.startsWith('-') ? INT_MIN : INT_MAX)
                     : int(qBound<qlonglong>(INT_MIN, value, INT_MAX));
    }
    return count;
}

// The same for "%f-%f-%f-%f"; a number too large for a float is none.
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
        bool ok = false;
        const float value = numberAt(p, true).toFloat(&ok);
        if (!ok || !qIsFinite(value))
            return k;
        out[k] = value;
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
        r.electricity_rental = ok && qIsFinite(rental) ? rental : 0;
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

bool roomPowerMeterTexts(int roomId, PowerMeterTexts &texts)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select type,subnet_id,device_id,channel,degree,ladder,price_unit from tbl_power_meter "
                       "where room_id = ? order by id"),
        {roomId});
    if (!query.next())
        return false;
    texts = PowerMeterTexts();
    texts.type = query.value(0).toInt();
    texts.subnetId = query.value(1).toString();
    texts.deviceId = query.value(2).toString();
    texts.channel = query.value(3).toString();
    texts.degree = query.value(4).toString();
    texts.ladder = query.value(5).toString();
    texts.priceUnit = query.value(6).toString();
    return true;
}

bool saveRoomPowerMeter(int roomId, const PowerMeterTexts &texts)
{
    const QVariantList values{texts.type,   texts.subnetId, texts.deviceId, texts.channel,
                              texts.degree, texts.ladder,   texts.priceUnit, roomId};
    return g_cppSQLite3DB.updateElseInsert(
        QStringLiteral("update tbl_power_meter set type=?,subnet_id=?,device_id=?,channel=?,degree=?,ladder=?,"
                       "price_unit=? where room_id=?"),
        QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) "
                       "values(?,?,?,?,?,?,?,?)"),
        values);
}

bool deleteRoomPowerMeter(int roomId)
{
    return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_power_meter where room_id=?"), {roomId});
}

bool roomPowerMeter(int roomId, PowerMeterRecord &record)
{
    PowerMeterTexts texts;
    if (!roomPowerMeterTexts(roomId, texts))
        return false;
    if (texts.type == PowerMeterDevices)
        texts.rental = projectValue(currentProjectName(), QStringLiteral("electricity_rental"));
    record = powerMeterFromTexts(texts, roomId);
    return true;
}
