#pragma once

#include "core/moodcommand.h"
#include "frame/mydialog.h"

#include <QList>
#include <QString>

class ManagerItem;
class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// "Moods Information": the form of one mood of a room: its name, its picture,
// which of the room's lights, air conditioners 1 and 2 and floor heatings 1
// and 2 it snapshots in their current state, and (on "Diy Command") its custom
// commands. Entered with "mood-room" and "1" it starts afresh from the stored
// mood; with "0" (back from "Diy Command") it keeps what was typed and reloads
// the commands. Save writes the mood, its snapshots and its commands in one
// go and returns to "Edit Room"; a save that fails changes nothing and stays.
// A picture file chosen for the mood becomes its picture only at Save.
class PageSettingRoomManagerMoodsInformation : public MyDialog
{
    Q_OBJECT

public:
    enum Box { Light, AC1, AC2, FloorHeat1, FloorHeat2, BoxCount };

    PageSettingRoomManagerMoodsInformation(const QString &id, const QString &name, QWidget *parent = nullptr);

    int roomId() const { return m_roomId; }
    int moodId() const { return m_moodId; }
    bool moodExists() const { return m_moodExists; }
    const QList<MoodCommand> &commands() const { return m_commands; }
    QtMaterialLineEdit *nameField() const { return m_name; }
    ManagerItem *pictureTile() const { return m_picture; }
    QtMaterialCheckBox *checkBox(Box box) const { return m_boxes[box]; }
    QtMaterialLabel *iconLabel(Box box) const { return m_icons[box]; }
    QtMaterialFlatButton *saveButton() const { return m_save; }
    QtMaterialFlatButton *selectButton() const { return m_select; }

    // A picture file for the mood: read now, kept as a draft in the project
    // folder and shown on the tile; it replaces the mood's picture at Save.
    // An unreadable file keeps the picture the tile had.
    void takePictureFile(const QString &path);
    // The project file the draft picture is kept in until Save (".png" behind it).
    QString draftPictureName() const;

public slots:
    void slotsPageEnter(QString mood_room_Id, QString resetPage);
    void checkBoxAddDevicesInCurrentState_toggled(bool checked);
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();
    void pushButtonExtraDiyCommand_clicked();
    void slotsPageRemoveMoodsInformation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The room must have the device of the box; an unchecked box and its message when not.
    void checkDevice(Box box);
    void dropDraftPicture();

    int m_roomId = 0;
    int m_moodId = 0;
    bool m_moodExists = false;
    QList<MoodCommand> m_commands;

    QtMaterialFlatButton *m_save = nullptr;
    QtMaterialLineEdit *m_name = nullptr;
    ManagerItem *m_picture = nullptr;
    QtMaterialCheckBox *m_boxes[BoxCount] = {};
    QtMaterialLabel *m_icons[BoxCount] = {};
    QtMaterialFlatButton *m_select = nullptr;
};
