#include "frame/projectselectdlg.h"

#include "frame/dialoglook.h"
#include "frame/projectselectitem.h"
#include "storage/projectlist.h"

ProjectSelectDlg::ProjectSelectDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Project Select"));
    m_content = buildChoiceDialog(this);
}

void ProjectSelectDlg::loadProjects()
{
    const QString current = currentProjectName();
    QList<QWidget *> rows;
    for (const QString &name : projectNames()) {
        auto *item = new ProjectSelectItem(name, name == current);
        connect(item, &ProjectSelectItem::signalsProjectChanged, this, &ProjectSelectDlg::slotsProjectChanged);
        rows << item;
    }
    setChoiceRows(m_content, rows);
}

void ProjectSelectDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void ProjectSelectDlg::slotsProjectChanged(QString projectName)
{
    this->projectName = projectName;
    accept();
}
