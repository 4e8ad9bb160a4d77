#pragma once

#include <QObject>
#include <QString>

// Describes this machine for the cloud login.
class MachineInfo : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The system's unique machine id up to its first zero byte, as Latin-1; empty when none.
    static QString machineId();
    static QString productName();
};
