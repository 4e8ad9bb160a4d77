#pragma once

// What a frame the application sent asks for, read the way the devices read
// it: the command sender's name, its target and its arguments. Lets end-to-end
// tests check what reached the fake installation.

#include <QByteArray>
#include <QList>
#include <QString>

struct FakeCommand
{
    QString name;        // the sender's name; "unknown" when the frame is none of them
    int subnet = -1;
    int device = -1;
    QList<int> args;     // the sender's arguments after the target, as far as the frame holds them
    QByteArray data;     // raw content of the schedule writes; password or domain of the gateway writes
    bool relayed = false;  // came wrapped in a cloud relay frame
    QByteArray gatewayId;  // of a relay frame, 8 bytes
    QByteArray password;   // of a relay frame, 4 bytes

    // "setChannelLevel 1/10 2,100", with " [data hex]" and a "relayed " prefix where they apply.
    QString toString() const;
};

// Reads a BusPacket, the security-log LongBusPacket or a cloud relay frame.
// Forwarders read as the sender they forward to (readVoqDryContact: readSensorStatus);
// the universal-switch senders read as "universalSwitch" with the switch number (the answer to a
// panel as "answerUniversalSwitch" with switch number and state);
// the floor-heating setters give (1 when the index form was used, else 0, value).
FakeCommand decodeFakeCommand(const QByteArray &frame);
