#pragma once

// The transfer dialogs of the real application, driven on the LAN: the
// download dialog opened (the settings lock worked through) and an archive
// posted to it as the sending PC does, from the devices' side; the upload
// dialog opened for Home. The test target defines VOQ_DEFAULT_LOCK_PASSWORD.

#include "core/projecttransfer.h"
#include "tests/support/lanrun.h"

#include <QTcpSocket>
#include <QtTest>

// The project list's download dialog with the code typed; "ok", or the step that failed.
inline QByteArray openDownloadDialog(LanRun &run, int code)
{
    return run.steps({QByteArray("go Project Setting|Project Setting||"),
                      QByteArray("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD),
                      QByteArray("click UnlockDlg/QtMaterialFlatButton:0"),
                      QByteArray("click PageSettingProject/QtMaterialFlatButton:2"),
                      QByteArray("type ProjectDownloadDlg/QtMaterialLineEdit ") + QByteArray::number(code)});
}

// The settings lock worked through, Home checked on the project list, and its upload
// dialog; "ok", or the step that failed.
inline QByteArray openUploadDialog(LanRun &run)
{
    return run.steps({QByteArray("go Project Setting|Project Setting||"),
                      QByteArray("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD),
                      QByteArray("click UnlockDlg/QtMaterialFlatButton:0"),
                      QByteArray("click PageSettingProject/ProjectSettingItem:0/QtMaterialCheckBox"),
                      QByteArray("click PageSettingProject/QtMaterialFlatButton:1"),
                      QByteArray("find ProjectUploadDlg/QtMaterialFlatButton:1")});
}

// Posts the archive to the dialog waiting on `port` with `code`; true once all of it is sent.
inline bool postToWaitingDialog(LanRun &run, int code, quint16 port, const QByteArray &archive)
{
    if (!run.lan.enter(VirtualLan::Devices))
        return false;
    // The click is answered before it is delivered: the server may not listen yet.
    QTcpSocket socket;
    const bool connected = QTest::qWaitFor([&socket, port] {
        socket.abort();
        socket.connectToHost(VirtualLan::address(VirtualLan::App), port);
        return socket.waitForConnected(5000);
    }, 60000);
    run.lan.leave();
    if (!connected)
        return false;
    socket.write("POST / HTTP/1.1\r\ntransferToken: " + transferToken(code)
                 + "\r\nContent-Type: application/zip\r\nContent-Length: " + QByteArray::number(archive.size())
                 + "\r\n\r\n" + archive);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(30000))
            return false;
    }
    // The dialog lets the connection go when the import begins.
    socket.waitForDisconnected(30000);
    return true;
}
