#pragma once

#include "frame/mydialog.h"

class QtMaterialGroupBox;

// The modal choice of the project to work on: one row per project of the
// project list, the current one marked; a press on a row accepts with its name.
// The dialog changes nothing itself.
class ProjectSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectSelectDlg(QWidget *parent = nullptr);

    void loadProjects();

    // Preset by the caller; after acceptance, the chosen project.
    QString projectName;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsProjectChanged(QString projectName);

private:
    QtMaterialGroupBox *m_content = nullptr;
};
