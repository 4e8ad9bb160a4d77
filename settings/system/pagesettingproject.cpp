/*
 * Lists the projects as rows and lets the user add, edit, delete, upload and download them. m_list
 * holds one record per project and is the state the rest follows: makeRow builds the widgets in
 * m_rows from it, and their check boxes write ticks back to it. A change to the list updates
 * m_list first and then calls showList with a function from old positions to new ones, so that
 * widgets can be kept. Loading reads the names anew, while adding and deleting patch the list in
 * place where they can. The dialogs run through replaceable functions that the constructor fills
 * with defaults.
 */
#include "settings/system/pagesettingproject.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "frame/windowedrows.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/system/projectadddlg.h"
#include "settings/system/projectdownloaddlg.h"
#include "settings/system/projectsettingitem.h"
#include "settings/system/projectuploaddlg.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"

#include <QDebug>
#include <QGridLayout>
#include <QHash>

#include <algorithm>
#include <utility>

PageSettingProject::PageSettingProject(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_addProject = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")),
                                            tr("Add Project"), 7, this);
    m_uploadButton = new QtMaterialFlatButton(
        QtMaterialTheme::icon(QStringLiteral("file"), QStringLiteral("cloud_upload")), tr("Upload"), 7, this);
    m_downloadButton = new QtMaterialFlatButton(
        QtMaterialTheme::icon(QStringLiteral("file"), QStringLiteral("cloud_download")), tr("Download"), 7, this);
    auto *canvas = new QtMaterialCanvas(this);
    m_rows = new WindowedRows(canvas, ProjectSettingItem::kHeight, 20, [this](int index) { return makeRow(index); });

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_addProject, 0, 1, Qt::AlignRight);
    grid->addWidget(m_uploadButton, 1, 0);
    grid->addWidget(m_downloadButton, 1, 1);
    grid->addWidget(canvas, 2, 0, 1, 2);
    grid->setRowStretch(2, 1);
    setLayout(grid);

    m_ask = [](const QString &text) { return ZELMessageBox(text, 500, 160, MessageBoxCancelOk).exec() == Accepted; };
    // An empty name stands for a cancelled dialog; pushButtonAddProject_clicked then leaves the
    // list alone.
    m_add = [] {
        ProjectAddDlg dialog;
        return dialog.exec() == Accepted ? dialog.nameEdit()->text() : QString();
    };
    m_upload = [](const QStringList &projects) {
        ProjectUploadDlg dialog;
        dialog.selectedProjects = projects;
        dialog.showLastUpload();
        dialog.exec();
    };
    m_download = [] {
        ProjectDownloadDlg dialog;
        dialog.exec();
        return dialog.projectsImported;
    };

    connect(m_addProject, &QtMaterialFlatButton::clicked, this, &PageSettingProject::pushButtonAddProject_clicked);
    connect(m_uploadButton, &QtMaterialFlatButton::clicked, this, &PageSettingProject::pushButtonUpload_clicked);
    connect(m_downloadButton, &QtMaterialFlatButton::clicked, this,
            &PageSettingProject::pushButtonDownload_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSettingProject::slotsPageEnter);
}

QList<ProjectSettingItem *> PageSettingProject::rows() const
{
    // The cast holds because makeRow, the factory given to m_rows, creates nothing but
    // ProjectSettingItem.
    QList<ProjectSettingItem *> rows;
    for (QWidget *row : m_rows->widgets())
        rows << static_cast<ProjectSettingItem *>(row);
    return rows;
}

ProjectSettingItem *PageSettingProject::makeRow(int index)
{
    const Row &entry = m_list.at(index);
    auto *row = new ProjectSettingItem(entry.name, entry.current, m_rows);
    // Set before the connect below, so restoring the tick from the record does not run the
    // handler.
    row->checkBox()->setChecked(entry.checked);
    connect(row->checkBox(), &QtMaterialCheckBox::toggled, this, [this, row](bool checked) {
        // The position is looked up at each toggle, not captured, because a kept widget can move:
        // once record 2 is deleted, the widget made for index 3 stands for record 2. A negative
        // answer means the row has no record to update.
        const int at = m_rows->indexOf(row);
        if (at >= 0)
            m_list[at].checked = checked;
    });
    connect(row, &ProjectSettingItem::signalsProjectEdit, this, &PageSettingProject::slotsProjectEdit);
    connect(row, &ProjectSettingItem::signalsProjectDelete, this, &PageSettingProject::slotsProjectDelete);
    return row;
}

void PageSettingProject::slotsPageEnter()
{
    // The signal is broadcast, so the page skips the costly read while it is not on screen.
    if (isVisible())
        loadProjects();
}

void PageSettingProject::loadProjects()
{
    // With thousands of projects each read of the list costs the window tens of milliseconds.
    QString current;
    QStringList names;
    projectNamesAndCurrent(names, current);
    // Maps each name to its new index, so matching the old rows needs no scan of the list per row.
    // With A, B, C before and A, C now, C moves from 2 to 1 and B finds no place, giving -1.
    QHash<QString, int> places;
    places.reserve(names.size());
    QVector<Row> list;
    list.reserve(names.size());
    for (const QString &name : names) {
        places.insert(name, list.size());
        list.append({name, name == current, false});
    }
    // A row keeps its widget while its project is listed with the same delete button.
    const QVector<Row> old = std::exchange(m_list, list);
    // The function borrows the local old and places by reference, so it must not be kept beyond
    // this call.
    showList([this, &old, &places](int from) {
        const int to = places.value(old.at(from).name, -1);
        return to >= 0 && m_list.at(to).current == old.at(from).current ? to : -1;
    });
}

void PageSettingProject::showList(const std::function<int(int oldIndex)> &placeOf)
{
    // m_list must already be the new list here, since makeRow reads its records by new index.
    // placeOf takes an index of the former list and answers -1 for a row whose widget is not to be
    // kept.
    m_rows->reset(m_list.size(), placeOf);
    // Every change of the list clears the ticks.
    for (Row &row : m_list)
        row.checked = false;
    // A kept widget still shows its former tick, so the boxes are cleared as well as the records.
    // The toggled handler may run here, but it only writes false again.
    for (ProjectSettingItem *row : rows())
        row->checkBox()->setChecked(false);
}

void PageSettingProject::slotsProjectEdit(QString projectName)
{
    const QString page = pageIdText(PageId::ProjectInformation);
    emit g_broadcastSocket.signalsPageIdChanged(page, page, projectName, QString());
}

int PageSettingProject::indexOf(const QString &name) const
{
    const auto row = std::find_if(m_list.cbegin(), m_list.cend(), [&name](const Row &row) { return row.name == name; });
    return row == m_list.cend() ? -1 : int(row - m_list.cbegin());
}

void PageSettingProject::slotsProjectDelete(QString projectName)
{
    if (indexOf(projectName) < 0)
        return;
    // A project is a whole database: nothing goes without a question.
    if (!m_ask(tr("Are you sure to delete project %1 with its database and pictures?").arg(projectName)))
        return;
    // The constructor gives m_remove no default, so it is handed on empty unless setFolderRemover
    // was called.
    switch (deleteProject(projectName, m_remove)) {
    case ProjectDeleteResult::Deleted: {
        // The rest of the list is as it was: with thousands of projects reading it
        // again would cost the window tens of milliseconds.
        const int gone = indexOf(projectName);
        // If the name is no longer listed there is nothing to patch, and the full reload at the
        // end takes over, as it does after the failed outcomes.
        if (gone < 0)
            break;
        m_list.remove(gone);
        // Rows below the gap move up by one: with index 2 gone from five, 0 and 1 stay, 3 becomes
        // 2, 4 becomes 3, and 2 itself gets -1.
        showList([gone](int from) { return from < gone ? from : from > gone ? from - 1 : -1; });
        return;
    }
    case ProjectDeleteResult::Refused:
        emit g_broadcastSocket.signalsInformation(tr("The project %1 cannot be deleted!").arg(projectName));
        break;
    case ProjectDeleteResult::FolderLeft:
        emit g_broadcastSocket.signalsInformation(
            tr("The folder of project %1 could not be removed completely; the project is kept, try again.")
                .arg(projectName));
        break;
    case ProjectDeleteResult::EntryLeft:
        emit g_broadcastSocket.signalsInformation(
            tr("The folder of project %1 was removed, but the project list could not be written!").arg(projectName));
        break;
    }
    loadProjects();
}

void PageSettingProject::pushButtonAddProject_clicked()
{
    // An added project is the last of the list; with thousands of projects
    // reading it again would cost the window tens of milliseconds.
    const QString added = m_add();
    if (added.isEmpty())
        return;
    m_list.append({added, false, false});
    // The new record stands at the end, so every old index is still right and maps to itself.
    showList([](int from) { return from; });
}

void PageSettingProject::pushButtonUpload_clicked()
{
    QStringList checked;
    // Ticks are taken from the records, not the widgets, so checked projects scrolled out of view
    // are included.
    for (const Row &row : qAsConst(m_list)) {
        if (row.checked)
            checked << row.name;
    }
    if (checked.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("Please select database!"));
        return;
    }
    if (!m_upload) {
        qDebug() << "No upload dialog yet for" << checked;
        return;
    }
    m_upload(checked);
}

void PageSettingProject::pushButtonDownload_clicked()
{
    if (!m_download) {
        qDebug() << "No download dialog yet";
        return;
    }
    // When nothing was imported the list is not reloaded, which also leaves the ticks as they are.
    if (m_download())
        loadProjects();
}
