#pragma once

// What an indoor health sensor reports (0x2025 [0x14, 0x00, 0xF8, ...]) and
// how its readings are graded into one health index from 0 to 100.

#include <QString>

#include <optional>

struct BusReply;

struct HealthSensorReading
{
    int noise = 0;        // dB
    int temperature = 0;  // degrees Celsius, the byte read unsigned (0..255)
    int humidity = 0;     // percent
    int co2Grade = 0;     // HealthGrade
    int vocGrade = 0;
    int coGrade = 0;
};

// A reply of any other opcode or with other first content bytes gives nothing;
// readings beyond the packet's content read as 0.
std::optional<HealthSensorReading> decodeHealthSensorReply(const BusReply &reply);

// The gas grades: 1 "Excellent" 100, 2 "Normal" 75, 3 "Low Risk" 50,
// 4 "Med Risk" 25, 5 "High Risk" 0; 0 and 6 up "Not Ready" 0.
QString healthGradeName(int grade);
int healthGradeScore(int grade);
bool healthGradeReady(int grade);

int healthTemperatureScore(int celsius);
int healthHumidityScore(int percent);
int healthNoiseScore(int noise);

enum class HealthStatus { Good, Bad };

struct HealthIndex
{
    int index = 0;  // 0..100
    HealthStatus status = HealthStatus::Bad;
};

// The mean of the temperature, humidity, noise, CO2 and VOC scores while the
// CO grade is 1 or 2 ("Good"); 0 and "Bad" for any other CO grade, one that is
// not ready included.
HealthIndex healthIndexOf(const HealthSensorReading &reading);
QString healthStatusName(HealthStatus status);
