#pragma once

// "Project Setting": one row per project of project.xml, the current one
// without a delete button. A row opens its "Project Information"; the page adds
// projects, deletes them after a question, and hands the checked ones to the
// upload dialog or runs the download dialog. The page keeps a record per
// project; only the rows in view have widgets, so a list of thousands opens
// as fast as a short one.

#include "frame/mydialog.h"

#include <QVector>

#include <functional>

class QtMaterialFlatButton;
class ProjectSettingItem;
class WindowedRows;

class PageSettingProject : public MyDialog
{
    Q_OBJECT

public:
    PageSettingProject(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The transfer dialogs: Upload gets the checked names in list order; Download
    // answers whether it imported projects. By default ProjectUploadDlg and
    // ProjectDownloadDlg, run modally; tests put their own in.
    using UploadDialog = std::function<void(const QStringList &projects)>;
    using DownloadDialog = std::function<bool()>;
    void setUploadDialog(UploadDialog upload) { m_upload = std::move(upload); }
    void setDownloadDialog(DownloadDialog download) { m_download = std::move(download); }

    // Test seams: the delete question (true for Ok), the add dialog (the name of
    // the project it added, empty when none) and the folder removal; by default
    // the modal boxes and removeProjectFolder.
    void setDeleteQuestion(std::function<bool(const QString &text)> ask) { m_ask = std::move(ask); }
    void setAddDialog(std::function<QString()> add) { m_add = std::move(add); }
    void setFolderRemover(std::function<bool(const QString &folder)> remove) { m_remove = std::move(remove); }

    // Reads project.xml anew; a row whose project and place in it stay keeps its widget.
    void loadProjects();
    // The rows that have a widget now (those in view and one on either side), in list order.
    QList<ProjectSettingItem *> rows() const;
    WindowedRows *rowList() const { return m_rows; }

public slots:
    void slotsPageEnter();
    void slotsProjectEdit(QString projectName);
    void slotsProjectDelete(QString projectName);
    void pushButtonAddProject_clicked();
    void pushButtonUpload_clicked();
    void pushButtonDownload_clicked();

private:
    QtMaterialFlatButton *m_addProject = nullptr;
    QtMaterialFlatButton *m_uploadButton = nullptr;
    QtMaterialFlatButton *m_downloadButton = nullptr;
    // One per listed project, in list order; a row's widget lives only while it is in view.
    struct Row
    {
        QString name;
        bool current = false;
        bool checked = false;
    };
    ProjectSettingItem *makeRow(int index);
    // The place of the project in the list, or -1.
    int indexOf(const QString &name) const;
    // Shows m_list, keeping the widget of each row that placeOf moves to a place of it, and clears the ticks.
    void showList(const std::function<int(int oldIndex)> &placeOf);

    QVector<Row> m_list;
    WindowedRows *m_rows = nullptr;
    UploadDialog m_upload;
    DownloadDialog m_download;
    std::function<bool(const QString &)> m_ask;
    std::function<QString()> m_add;
    std::function<bool(const QString &)> m_remove;
};
