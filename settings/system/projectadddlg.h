#pragma once

// "Project Add": makes a new, empty project from a name (entry, folder and
// database) and never changes the current project. A failed step is reported,
// undone, and the dialog stays open.

#include "frame/mydialog.h"
#include "storage/projectlifecycle.h"

class QtMaterialFlatButton;
class QtMaterialLineEdit;

class ProjectAddDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectAddDlg(QWidget *parent = nullptr);

    QtMaterialLineEdit *nameEdit() const { return m_name; }

    // Test seam: what builds the new database; createProjectDatabase by default.
    void setDatabaseBuilder(ProjectDatabaseBuilder build) { m_build = std::move(build); }

public slots:
    void pushButtonAdd_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialLineEdit *m_name = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
    QtMaterialFlatButton *m_add = nullptr;
    ProjectDatabaseBuilder m_build;
};
