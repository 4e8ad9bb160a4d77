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

// The room editor's address of the room's module: the first of its rows
// whose subnet, device and area are all above 0; false when it has none.
bool roomCompleteSecurityAddress(int roomId, SecurityRecord &record);
// True when no row of the room holds a password other than the defaults, so
// removing its rows loses nothing the user chose.
bool roomSecurityPasswordsAreDefault(int roomId);
// Sets the address on every row of the room, keeping the passwords, or makes
// the room's row with the default passwords when it has none; false when
// nothing was written.
bool saveRoomSecurityAddress(int roomId, int subnetId, int deviceId, int areaNo);
// Removes every row of the room, its passwords with them.
bool deleteRoomSecurityRows(int roomId);

// Hashes every password still stored in the clear (rows of older versions).
// Run when a project database opens.
void hashClearSecurityPasswords();
