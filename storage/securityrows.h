#pragma once

// The rows of tbl_security and tbl_sensor: the records the security tiles are
// made from, and a room's two security passwords. The passwords are kept only
// as salted hashes (core/lockpassword.h) and compared in constant time; no
// function here logs or returns one in the clear.

#include "core/securityrecord.h"
#include "core/sensorrecord.h"

#include <QList>
#include <QString>

// The room's security module from its first tbl_security row; false, and a
// record of zeros with the room id, when the room has none.
bool roomSecurityRecord(int roomId, SecurityRecord &record);
// Whether some room's tbl_security row names the module at subnet/device.
bool securityModuleExists(int subnetId, int deviceId);
// The room's tbl_sensor rows, by ascending sensor_id.
QList<SensorRecord> roomSensors(int roomId);

// Which of the room's passwords the typed text is, over all of the room's rows.
struct SecurityPasswordMatch
{
    bool unlock = false;
    bool security = false;
};
SecurityPasswordMatch matchRoomSecurityPassword(int roomId, const QString &typed);
// For a room without a row: which of the default passwords the text is.
SecurityPasswordMatch matchDefaultSecurityPassword(const QString &typed);

enum class SecurityPasswordChange {
    Changed,
    OldPasswordWrong,
    // The new password is the room's other one: every mode change would then
    // raise a silent panic.
    SameAsOther,
    NotWritten,
};
// Changes the room's security password (securityKind) or unlock password. With
// rows, each of the room's rows whose password of that kind is oldText gets
// newText; without one, oldText must be that kind's default and a row is made
// (address 0/0, area 0) with newText and the other kind's default.
SecurityPasswordChange changeRoomSecurityPassword(int roomId, bool securityKind, const QString &oldText,
                                                  const QString &newText);
// A row for a room that has none, with the default passwords; false when it
// was not written.
bool insertDefaultSecurityRow(int roomId, int subnetId, int deviceId, int areaNo);

// Hashes every password still stored in the clear (rows of older versions).
// Run when a project database opens.
void hashClearSecurityPasswords();
