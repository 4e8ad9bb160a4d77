/*
 * Fills the form of one mood from its stored row, keeps the edits in the widgets, and gathers them
 * into a single MoodSave when Save is pressed. slotsPageEnter must run first: it sets m_moodId and
 * m_roomId, on which loading, device checks, draft names and saving rely. Ticking a box, by hand,
 * through its icon or from the stored row, passes through the same toggled slot and so the same
 * device check. A chosen picture file waits under a draft name derived from m_moodId, so the draft
 * has to be dropped before that id changes.
 */
#include "moods/pagesettingroommanagermoodsinformation.h"

#include "core/broadcastsocket.h"
#include "core/filefunctions.h"
#include "core/fixedtext.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/picturechoice.h"
#include "material/pressevent.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "storage/moodrows.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>

namespace {

// Indexed by Box, like the two tables below, so the order must follow the enum. The texts are only
// marked for translation here; tr() looks them up when they are used, under the same class name as
// context.
const char *const kBoxTexts[] = {QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Light"),
                                 QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "AC 1"),
                                 QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "AC 2"),
                                 QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Floor Heat 1"),
                                 QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Floor Heat 2")};
const char *const kBoxIcons[] = {":/myImages/png/edit_room/icon-room-lighting.png",
                                 ":/myImages/png/edit_room/icon-room-ac.png",
                                 ":/myImages/png/edit_room/icon-room-ac.png",
                                 ":/myImages/png/edit_room/icon-room-floorheat.png",
                                 ":/myImages/png/edit_room/icon-room-floorheat.png"};
// Sent by checkDevice when a box is ticked but the room has no matching device.
const char *const kMissingDevice[] = {
    QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Please add light"),
    QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Please add ac 1"),
    QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Please add ac 2"),
    QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Please add floor heat 1"),
    QT_TRANSLATE_NOOP("PageSettingRoomManagerMoodsInformation", "Please add floor heat 2")};

// Mood 7 gives "photo_Mood_7". The name has no extension, as the tile takes it bare; file
// operations add ".png".
QString moodPictureName(int moodId)
{
    return QStringLiteral("photo_Mood_%1").arg(moodId);
}

// Returns an empty string when the project's folder does not exist on disk, so callers need to
// test only for empty.
QString projectFolder()
{
    const QString folder = projectFolderPath(currentProjectName());
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

} // namespace

PageSettingRoomManagerMoodsInformation::PageSettingRoomManagerMoodsInformation(const QString &id,
                                                                               const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_name = new QtMaterialLineEdit(this);
    m_picture = new ManagerItem(ManagerItemMood, 0, QString(), QStringLiteral("moods_1"), false, QColor(31, 41, 51),
                                300, 160, this);

    auto *devices = new QGridLayout;
    devices->setSizeConstraint(QLayout::SetNoConstraint);
    devices->setSpacing(20);
    for (int box = 0; box < BoxCount; ++box) {
        m_icons[box] = new QtMaterialLabel(this);
        m_icons[box]->setFixedSize(48, 48);
        m_icons[box]->setScaledContents(true);
        m_icons[box]->setPixmap(QPixmap(tr(kBoxIcons[box])));
        // A press on the icon reaches eventFilter, which toggles the box beneath it.
        m_icons[box]->installEventFilter(this);
        m_boxes[box] = new QtMaterialCheckBox(tr(kBoxTexts[box]), this);
        m_boxes[box]->setLabelPosition(QtMaterialCheckable::LabelBeforeIcon);
        devices->addWidget(m_icons[box], 0, box, Qt::AlignHCenter);
        devices->addWidget(m_boxes[box], 1, box);
        // All boxes share one slot, which finds the box through sender().
        connect(m_boxes[box], &QtMaterialCheckBox::toggled, this,
                &PageSettingRoomManagerMoodsInformation::checkBoxAddDevicesInCurrentState_toggled);
    }
    // The empty column after the last box takes the spare width, so the boxes stay together on the
    // left.
    devices->setColumnStretch(BoxCount, 1);

    m_select = new QtMaterialFlatButton(tr("Select"), 7, this);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Mood Name"), this), 1, 0);
    grid->addWidget(m_name, 2, 0);
    grid->addWidget(new QtMaterialLabel(tr("Mood Picture"), this), 3, 0);
    grid->addWidget(m_picture, 4, 0, Qt::AlignLeft);
    grid->addWidget(new QtMaterialLabel(tr("Add Devices In Current State"), this), 5, 0);
    grid->addLayout(devices, 6, 0);
    grid->addWidget(new QtMaterialLabel(tr("Extra Diy Command"), this), 7, 0);
    grid->addWidget(m_select, 8, 0, Qt::AlignLeft);
    // The empty row below the form takes the spare height and keeps the fields at the top.
    grid->setRowStretch(9, 1);
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerMoodsInformation::slotsPageEnter);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageRemoveMoodsInformation, this,
            &PageSettingRoomManagerMoodsInformation::slotsPageRemoveMoodsInformation);
    connect(m_picture, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerMoodsInformation::slotsIconEdit);
    connect(m_select, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsInformation::pushButtonExtraDiyCommand_clicked);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsInformation::pushButtonSave_clicked);
}

// Follows the current m_moodId: for mood 7 it is "photo_Mood_7_draft", and after the id changes it
// names another mood's draft.
QString PageSettingRoomManagerMoodsInformation::draftPictureName() const
{
    return moodPictureName(m_moodId) + QStringLiteral("_draft");
}

// The tile lets go of the draft before the file is removed, so it does not keep the name of a
// deleted picture. A tile showing another picture is left alone.
void PageSettingRoomManagerMoodsInformation::dropDraftPicture()
{
    if (m_picture->iconName() == draftPictureName())
        m_picture->setIconName(QStringLiteral("moods_1"));
    removeProjectPicture(draftPictureName());
}

// With "7-3" and "1" the form is loaded afresh for mood 7 of room 3; with "0" the name, picture
// and boxes stay and only the commands are read again.
void PageSettingRoomManagerMoodsInformation::slotsPageEnter(QString mood_room_Id, QString resetPage)
{
    // The signal is a broadcast, so it also arrives while another page is shown; a hidden form
    // must not change its ids or drop its draft.
    if (!isVisible())
        return;
    const bool reset = resetPage.toInt() > 0;
    // A fresh edit leaves no draft picture of the mood edited before.
    if (reset && m_moodId > 0)
        dropDraftPicture();
    // A part that is absent or not a number leaves the id as it was: "7" alone changes the mood
    // and keeps the room.
    const QStringList ids = mood_room_Id.split(QLatin1Char('-'));
    bool ok = false;
    const int mood = ids.value(0).toInt(&ok);
    if (ok)
        m_moodId = mood;
    const int room = ids.value(1).toInt(&ok);
    if (ok)
        m_roomId = room;
    m_commands.clear();

    if (reset) {
        // m_moodId is the new id by now, so this clears a leftover draft of the mood being
        // entered, while the call above dealt with the previous one.
        dropDraftPicture();
        m_moodExists = false;
        m_name->clear();
        m_picture->setIconName(QStringLiteral("moods_1"));
        // Unticking also emits toggled, but the slot ignores false, so no device message appears
        // here.
        for (QtMaterialCheckBox *box : m_boxes)
            box->setChecked(false);
        MoodRecord stored;
        // When no row is found the blank form above remains, and m_moodExists stays false for
        // Save.
        if (findMood(m_moodId, m_roomId, stored)) {
            m_moodExists = true;
            m_name->setText(fieldText(stored.mood_name));
            m_picture->setIconName(fieldText(stored.mood_icon_name));
            // Same order as Box, since the loop below uses one index for both arrays.
            const qint32 flags[BoxCount] = {stored.light_bool, stored.ac1_bool, stored.ac2_bool,
                                            stored.floor_heat1_bool, stored.floor_heat2_bool};
            // Checking runs the device check: a device gone from the room unticks its box.
            for (int box = 0; box < BoxCount; ++box)
                m_boxes[box]->setChecked(flags[box] > 0);
        }
    }
    moodCommands(m_moodId, m_roomId, m_commands);
}

// box - AC1 numbers the climate devices from 0: AC1 is 0, AC2 is 1, FloorHeat1 is 2 and FloorHeat2
// is 3. Reordering the enum would ask for the wrong device.
void PageSettingRoomManagerMoodsInformation::checkDevice(Box box)
{
    const bool present = box == Light ? roomHasLightRows(m_roomId) : roomHasClimateDevice(m_roomId, box - AC1);
    if (present)
        return;
    emit g_broadcastSocket.signalsInformation(tr(kMissingDevice[box]));
    // This emits toggled(false), which the slot returns from at once, so the check does not run in
    // a loop.
    m_boxes[box]->setChecked(false);
}

void PageSettingRoomManagerMoodsInformation::checkBoxAddDevicesInCurrentState_toggled(bool checked)
{
    if (!checked)
        return;
    // sender() is set only while a signal is being delivered; a plain call of this slot matches no
    // box and checks nothing.
    for (int box = 0; box < BoxCount; ++box) {
        if (sender() == m_boxes[box])
            checkDevice(Box(box));
    }
}

// setChecked emits toggled, so a tick made through the icon gets the device check too. The event
// is passed on to the base class and not swallowed.
bool PageSettingRoomManagerMoodsInformation::eventFilter(QObject *watched, QEvent *event)
{
    if (isPress(event)) {
        for (int box = 0; box < BoxCount; ++box) {
            if (watched == m_icons[box])
                m_boxes[box]->setChecked(!m_boxes[box]->isChecked());
        }
    }
    return MyDialog::eventFilter(watched, event);
}

// A picked file takes precedence over a picked icon name; when both are empty the tile stays as it
// is.
void PageSettingRoomManagerMoodsInformation::slotsIconEdit(QString iconName)
{
    const PictureChoice choice = askPicture(this, 5, iconName);
    if (!choice.file.isEmpty())
        takePictureFile(choice.file);
    else if (!choice.iconName.isEmpty())
        m_picture->setIconName(choice.iconName);
}

void PageSettingRoomManagerMoodsInformation::takePictureFile(const QString &path)
{
    const QString folder = projectFolder();
    if (folder.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(
            QStringLiteral("Lose the dir named %1,please reboot the application!").arg(currentProjectName()));
        return;
    }
    // Both failures return before the tile is touched. The file goes under the draft name, so the
    // picture of the stored mood is not overwritten yet.
    switch (storePictureFile(path, folder, draftPictureName())) {
    case PictureStore::Unreadable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be read; the mood keeps its picture"));
        return;
    case PictureStore::Unwritable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be stored; the mood keeps its picture"));
        return;
    case PictureStore::Stored:
        break;
    }
    // The tile reads the file anew: set the name even when it is already the draft's.
    m_picture->setIconName(QString());
    m_picture->setIconName(draftPictureName());
}

void PageSettingRoomManagerMoodsInformation::pushButtonSave_clicked()
{
    bool ticked = false;
    for (QtMaterialCheckBox *box : m_boxes)
        ticked |= box->isChecked();
    // A name is required, plus at least one ticked box or one custom command; a mood with no box
    // ticked but one command passes.
    if (m_name->text().isEmpty() || (!ticked && m_commands.isEmpty())) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }

    // Read once before anything changes, because the tile's name is replaced after a successful
    // save.
    const bool draft = m_picture->iconName() == draftPictureName();
    MoodSave save;
    save.exists = m_moodExists;
    save.commands = m_commands;
    MoodRecord &m = save.record;
    m.mood_id = m_moodId;
    m.room_id = m_roomId;
    copyToField(m.mood_name, m_name->text());
    // The row gets the final name, not the draft's: for mood 7 it stores "photo_Mood_7" while the
    // file is still "photo_Mood_7_draft.png".
    copyToField(m.mood_icon_name, draft ? moodPictureName(m_moodId) : m_picture->iconName());
    m.light_bool = m_boxes[Light]->isChecked() ? 1 : 0;
    m.ac1_bool = m_boxes[AC1]->isChecked() ? 1 : 0;
    m.ac2_bool = m_boxes[AC2]->isChecked() ? 1 : 0;
    m.floor_heat1_bool = m_boxes[FloorHeat1]->isChecked() ? 1 : 0;
    m.floor_heat2_bool = m_boxes[FloorHeat2]->isChecked() ? 1 : 0;
    // Captures save by reference, so it must not be kept beyond this function.
    const auto commit = [&save] { return saveMood(save); };
    // A picture file moves into place together with the row naming it: the old file stays until both are done.
    const QString draftFile = draft ? draftPictureName() + QStringLiteral(".png") : QString();
    const QString pictureFile = moodPictureName(m_moodId) + QStringLiteral(".png");
    // An empty result means success. On a problem the page stays open with its fields and tile
    // unchanged, so Save can be pressed again.
    const QString problem =
        storePictureWithRow(projectFolder(), draftFile, pictureFile, commit, QStringLiteral("mood"));
    if (!problem.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(problem);
        return;
    }
    // The mood now has a row, so a further Save from this form passes exists as true.
    m_moodExists = true;
    if (draft)
        m_picture->setIconName(moodPictureName(m_moodId));

    const QString editRoom = pageIdText(PageId::EditRoom);
    emit g_broadcastSocket.signalsPageIdChanged(editRoom, editRoom, QString::number(m_roomId), tr("0"));
}

// Nothing is saved on the way out; the typed values stay in the widgets until the page is entered
// again.
void PageSettingRoomManagerMoodsInformation::pushButtonExtraDiyCommand_clicked()
{
    const QString diy = pageIdText(PageId::DiyCommand);
    emit g_broadcastSocket.signalsPageIdChanged(diy, diy, QString::number(m_moodId), QString::number(m_roomId));
}

// The commands and the draft are both found by m_moodId, so it is set to 0 last. After that a
// repeated signal returns at the first test, and the next entry has no earlier draft to drop.
void PageSettingRoomManagerMoodsInformation::slotsPageRemoveMoodsInformation()
{
    if (m_moodId < 1)
        return;
    deleteUnsavedMoodCommands(m_moodId, m_roomId);
    dropDraftPicture();
    m_moodId = 0;
}
