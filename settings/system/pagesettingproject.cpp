#include "settings/system/pagesettingproject.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialtheme.h"
#include "pages/operate/pagelayout.h"
#include "settings/system/projectadddlg.h"
#include "settings/system/projectdownloaddlg.h"
#include "settings/system/projectsettingitem.h"
#include "settings/system/projectuploaddlg.h"
#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"

#include <QDebug>
#include <QGridLayout>

PageSettingProject::PageSettingProject(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_addProject = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")),
                                            tr("Add Project"), 7, this);
    m_uploadButton = new QtMaterialFlatButton(
        QtMaterialTheme::icon(QStringLiteral("file"), QStringLiteral("cloud_upload")), tr("Upload"), 7, this);
    m_downloadButton = new QtMaterialFlatButton(
        QtMaterialTheme::icon(QStringLiteral("file"), QStringLiteral("cloud_download")), tr("Download"), 7, this);
    m_box = createTileBox();
    QtMaterialCanvas *canvas = createScrollCanvas(m_box, this);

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
    m_add = [] { return ProjectAddDlg().exec() == Accepted; };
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
    QList<ProjectSettingItem *> rows;
    if (!m_list)
        return rows;
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *row = qobject_cast<ProjectSettingItem *>(m_list->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

void PageSettingProject::slotsPageEnter()
{
    if (isVisible())
        loadProjects();
}

void PageSettingProject::loadProjects()
{
    if (m_list) {
        discardTiles<ProjectSettingItem>(m_box);
        clearStretches(m_list);
    } else {
        m_list = new QGridLayout;
        m_list->setSizeConstraint(QLayout::SetNoConstraint);
        m_list->setSpacing(20);
    }
    const QString current = currentProjectName();
    QList<QWidget *> rows;
    for (const QString &name : projectNames()) {
        auto *row = new ProjectSettingItem(name, name == current);
        connect(row, &ProjectSettingItem::signalsProjectEdit, this, &PageSettingProject::slotsProjectEdit);
        connect(row, &ProjectSettingItem::signalsProjectDelete, this, &PageSettingProject::slotsProjectDelete);
        rows << row;
    }
    placeInColumn(m_list, rows);
    if (!m_box->layout())
        m_box->setLayout(m_list);
}

void PageSettingProject::slotsProjectEdit(QString projectName)
{
    const QString page = pageIdText(PageId::ProjectInformation);
    emit g_broadcastSocket.signalsPageIdChanged(page, page, projectName, QString());
}

void PageSettingProject::slotsProjectDelete(QString projectName)
{
    bool listed = false;
    for (ProjectSettingItem *row : rows())
        listed = listed || row->projectName() == projectName;
    if (!listed)
        return;
    // A project is a whole database: nothing goes without a question.
    if (!m_ask(tr("Are you sure to delete project %1 with its database and pictures?").arg(projectName)))
        return;
    switch (deleteProject(projectName, m_remove)) {
    case ProjectDeleteResult::Deleted:
        break;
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
    if (m_add())
        loadProjects();
}

void PageSettingProject::pushButtonUpload_clicked()
{
    QStringList checked;
    for (ProjectSettingItem *row : rows()) {
        if (row->isChecked())
            checked << row->projectName();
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
    if (m_download())
        loadProjects();
}
