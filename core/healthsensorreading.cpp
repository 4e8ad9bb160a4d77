/*
 * Decodes a health sensor's reply and condenses it into one index. Temperature, humidity and noise
 * are scored by ranges, the gas grades by a table, and healthIndexOf averages five of these
 * scores, with the CO grade deciding whether there is an index at all. The functions keep no
 * state.
 */
#include "core/healthsensorreading.h"

#include "core/busreply.h"
#include "core/opcodes.h"

namespace {

constexpr quint8 kHealthQuery = 0x14;
constexpr quint8 kSuccess = 0xF8;

struct Grade
{
    const char *name;
    int score;
};

// Indexed by the grade itself, so the order must stay. "Not Ready" and "High Risk" both score 0;
// only the name or healthGradeReady tells them apart.
constexpr Grade kGrades[] = {
    {"Not Ready", 0}, {"Excellent", 100}, {"Normal", 75}, {"Low Risk", 50}, {"Med Risk", 25}, {"High Risk", 0},
};

// Grades come straight from the wire, so one outside 1 to 5 must fall back to entry 0 rather than
// index past the table.
const Grade &gradeOf(int grade)
{
    return healthGradeReady(grade) ? kGrades[grade] : kGrades[0];
}

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

std::optional<HealthSensorReading> decodeHealthSensorReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::SettingsReply || reply.contentByte(0) != kHealthQuery || reply.contentByte(1) != 0
        || reply.contentByte(2) != kSuccess)
        return std::nullopt;
    HealthSensorReading reading;
    // High byte first: 0x01, 0x2C is 300.
    reading.noise = (reply.contentByte(7) << 8) | reply.contentByte(8);
    // Read unsigned: 0xF6 is 246, which grades 0 like any reading out of range.
    reading.temperature = reply.contentByte(13);
    reading.humidity = reply.contentByte(14);
    reading.co2Grade = reply.contentByte(31);
    reading.vocGrade = reply.contentByte(32);
    reading.coGrade = reply.contentByte(33);
    return reading;
}

bool healthGradeReady(int grade)
{
    return grade >= 1 && grade <= 5;
}

QString healthGradeName(int grade)
{
    return QString::fromLatin1(gradeOf(grade).name);
}

int healthGradeScore(int grade)
{
    return gradeOf(grade).score;
}

int healthTemperatureScore(int celsius)
{
    if (within(celsius, 20, 26))
        return 100;
    if (within(celsius, 16, 19) || within(celsius, 27, 29))
        return 75;
    if (within(celsius, 11, 15) || within(celsius, 30, 34))
        return 50;
    if (within(celsius, 6, 10) || within(celsius, 35, 39))
        return 25;
    return 0;
}

int healthHumidityScore(int percent)
{
    // Humidity has no 75 or 25 step: 29 and 51 drop straight to 50.
    if (within(percent, 30, 50))
        return 100;
    if (within(percent, 10, 29) || within(percent, 51, 80))
        return 50;
    return 0;
}

int healthNoiseScore(int noise)
{
    if (within(noise, 0, 20))
        return 100;
    if (within(noise, 21, 100))
        return 75;
    if (within(noise, 101, 300))
        return 50;
    if (within(noise, 301, 500))
        return 25;
    return 0;
}

HealthIndex healthIndexOf(const HealthSensorReading &reading)
{
    HealthIndex result;
    // With any other CO grade, including one that is not ready, the result stays as constructed.
    if (reading.coGrade == 1 || reading.coGrade == 2) {
        // 22 degrees, 60 percent, noise 30, CO2 grade 1 and VOC grade 2 give 100 + 50 + 75 + 100 +
        // 75 = 400, an index of 80. A CO2 or VOC grade that is not ready adds 0 but still counts
        // in the division by 5.
        const int sum = healthTemperatureScore(reading.temperature) + healthHumidityScore(reading.humidity)
            + healthNoiseScore(reading.noise) + healthGradeScore(reading.co2Grade)
            + healthGradeScore(reading.vocGrade);
        result.index = sum / 5;
        result.status = HealthStatus::Good;
    }
    return result;
}

QString healthStatusName(HealthStatus status)
{
    return status == HealthStatus::Good ? QStringLiteral("Good") : QStringLiteral("Bad");
}
