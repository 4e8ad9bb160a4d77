/*
 * Shows and edits one room's 3D view through four editors stacked in the same grid cell, one for
 * each row of kCategories. The constructor creates them in table order, so an index means the same
 * kind in m_editors and in kCategories. Entering the page takes the room number, rebuilds the tabs
 * for the kinds that room has and loads their editors; a tab change then shows the editor whose
 * caption matches. A press on the edit icon leads through a picture choice to takePicture, which
 * works on the room entered last.
 */
#include "settings/system/pagesetting3dviewmanageredit.h"

#include "core/broadcastsocket.h"
#include "frame/picturechoice.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtabs.h"
#include "settings/system/view3diconeditor.h"
#include "storage/projectfiles.h"
#include "storage/moodrows.h"
#include "storage/projectlist.h"
#include "storage/roomdevicerows.h"
#include "storage/view3drows.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

namespace {

// One row of the tab table. Text and icon are untranslated sources, so they have to pass through
// tr() wherever they are used; present decides for a room whether the kind gets a tab.
struct Category
{
    const char *text;
    const char *icon;
    View3DEditorKind editor;
    bool (*present)(int roomId);
};

// AC and Floor Heat split the climate numbers at 1 as the room page's tabs do, so a
// unit with a number outside 0..3 still gets a tab.
const Category kCategories[] = {
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Lighting"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-lighting.png"),
     View3DEditorKind::Lighting, &roomHasLightRows},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "AC"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-ac.png"),
     View3DEditorKind::AC, &roomHasAirConditionerTab},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Floor Heat"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-floorheat.png"),
     View3DEditorKind::FloorHeat, &roomHasFloorHeatingTab},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Security Zones"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/icon-security-zones.png"),
     View3DEditorKind::SecurityZones, &roomHasSecuritySensors},
};

// Kind 1 of the icon picker: the built-in 3D view pictures.
constexpr int kView3DIconKind = 1;

// The name depends on the room alone: each import for room 7 uses photo_3dView_7, so the room's
// row keeps the same text when one photo follows another.
QString view3DPhotoName(int roomId)
{
    return QStringLiteral("photo_3dView_%1").arg(roomId);
}

} // namespace

PageSetting3DViewManagerEdit::PageSetting3DViewManagerEdit(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_tabs = new QtMaterialTabs;
    for (const Category &category : kCategories) {
        auto *editor = new View3DIconEditor(category.editor);
        // The editors share one cell, so all but the first start hidden; otherwise they would lie
        // on top of each other.
        if (!m_editors.isEmpty())
            editor->hide();
        m_editors << editor;
    }
    connect(m_tabs, &QtMaterialTabs::currentChanged, this, &PageSetting3DViewManagerEdit::currentChanged);

    m_changeImage = new QtMaterialLabel;
    m_changeImage->setFixedSize(36, 36);
    m_changeImage->setScaledContents(true);
    m_changeImage->setPixmap(QPixmap(tr(":/myImages/png/icon-system-edit.png")));
    m_changeImage->setToolTip(tr("Change Image"));
    m_changeImage->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_changeImage, 0, 0, Qt::AlignRight);
    for (View3DIconEditor *editor : qAsConst(m_editors))
        grid->addWidget(editor, 1, 0);
    grid->addWidget(m_tabs, 2, 0);
    grid->setRowStretch(1, 1);
    // Installing the layout makes the page the parent of the tabs, the editors and the icon label,
    // which were created without one.
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSetting3DViewManagerEdit::slotsPageEnter);
}

void PageSetting3DViewManagerEdit::slotsPageEnter(QString roomId)
{
    // The signal names a room but no page, so visibility decides whether the entry is meant for
    // this one.
    if (!isVisible())
        return;
    m_roomId = roomId.toInt();
    m_tabs->clearTabs();
    for (int i = 0; i < m_editors.size(); ++i) {
        View3DIconEditor *editor = m_editors.at(i);
        // A kind the room lacks gets no tab; its editor is hidden and keeps the room it showed last.
        if (!kCategories[i].present(m_roomId)) {
            editor->hide();
            continue;
        }
        m_tabs->addTab(tr(kCategories[i].icon), tr(kCategories[i].text));
        editor->loadRoomView(m_roomId);
    }
    if (m_tabs->count() > 0)
        m_tabs->setCurrentTab(0);
    m_tabs->setVisible(m_tabs->count() > 0);
}

// Compares translated captions because tab numbers skip the missing kinds: in a room with only AC
// and Security Zones, tab 1 is Security Zones, which is entry 3 of the table. The translated
// captions must differ from each other, or two editors would show at once.
void PageSetting3DViewManagerEdit::currentChanged(int index)
{
    const QString text = m_tabs->tabText(index);
    for (int i = 0; i < m_editors.size(); ++i)
        m_editors.at(i)->setVisible(tr(kCategories[i].text) == text);
}

// If the label did not survive changePicture, this page is gone with it, so the filter returns
// without touching a member. Otherwise the press goes on to the base class.
bool PageSetting3DViewManagerEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The label is our child: gone with us.
    if (watched == m_changeImage && isPress(event)
        && !outlivesHandlers(watched, event, [this] { changePicture(); }))
        return true;
    return MyDialog::eventFilter(watched, event);
}

// Updates the editors only, those without a tab included; storing the name is left to takePicture.
void PageSetting3DViewManagerEdit::setPicture(const QString &name)
{
    for (View3DIconEditor *editor : qAsConst(m_editors))
        editor->setPicture(name);
}

void PageSetting3DViewManagerEdit::changePicture()
{
    // Every pick is taken, the current picture's too.
    const PictureChoice choice = askPicture(this, kView3DIconKind, QString(), m_chooseFile);
    // A file goes before a built-in icon; with both empty nothing changes.
    if (!choice.file.isEmpty())
        importPicture(choice.file);
    else if (!choice.iconName.isEmpty())
        takePicture(choice.iconName);
}

void PageSetting3DViewManagerEdit::importPicture(const QString &file)
{
    const QString project = currentProjectName();
    const QString folder = projectFolderPath(project);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        emit g_broadcastSocket.signalsInformation(
            tr("Lose the dir named %1,please reboot the application!").arg(project));
        return;
    }
    const QString name = view3DPhotoName(m_roomId);
    // A file that cannot be read or written keeps the room's picture rather than naming a missing one.
    switch (storePictureFile(file, folder, name)) {
    case PictureStore::Unreadable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be read; the room keeps its picture"));
        return;
    case PictureStore::Unwritable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be stored; the room keeps its picture"));
        return;
    case PictureStore::Stored:
        break;
    }
    takePicture(name);
}

// Built-in and imported pictures both end here, so the editors and the stored row get the same
// name.
void PageSetting3DViewManagerEdit::takePicture(const QString &name)
{
    setPicture(name);
    storeView3DPictureName(m_roomId, name);
}
