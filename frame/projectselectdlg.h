#pragma once

#include "frame/mydialog.h"

#include <QStringList>

class ProjectSelectItem;
class WindowedRows;

// The modal choice of the project to work on: one row per project of the
// project list, the current one marked; a press on a row, or Enter on the row
// the keyboard is on, accepts with its name. Only the rows in view have
// widgets, so a list of thousands opens as fast as a short one. The dialog
// changes nothing itself.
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
    void showEvent(QShowEvent *event) override;

private slots:
    void slotsProjectChanged(QString projectName);

private:
    ProjectSelectItem *makeRow(int index);

    WindowedRows *m_rows = nullptr;
    // The listed projects in file order, and the current one's name.
    QStringList m_names;
    QString m_current;
};
