#include "frame/projectselectdlg.h"

#include "frame/dialoglook.h"
#include "frame/projectselectitem.h"
#include "frame/windowedrows.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialiconbutton.h"
#include "storage/projectlist.h"

#include <QStyle>

#include <algorithm>

ProjectSelectDlg::ProjectSelectDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    setWindowTitle(tr("Project Select"));
    QtMaterialCanvas *canvas = buildChoiceCanvas(this);
    // The keyboard rests on the rows alone, where its card shows: a press on the canvas, its
    // scroll bar or the close icon leaves it there (Escape closes).
    canvas->setFocusPolicy(Qt::NoFocus);
    findChild<QtMaterialIconButton *>()->setFocusPolicy(Qt::NoFocus);
    // The rows stand as far apart as a grid of them would.
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    m_rows = new WindowedRows(canvas, ProjectSelectItem::kHeight, spacing,
                              [this](int index) { return makeRow(index); });
}

void ProjectSelectDlg::loadProjects()
{
    // One read of the list: with thousands of projects each read costs the window tens of milliseconds.
    QStringList names;
    QString current;
    projectNamesAndCurrent(names, current);
    m_names = names;
    m_current = current;
    m_rows->reset(m_names.size());
}

ProjectSelectItem *ProjectSelectDlg::makeRow(int index)
{
    const QString &name = m_names.at(index);
    auto *row = new ProjectSelectItem(name, name == m_current, m_rows);
    connect(row, &ProjectSelectItem::signalsProjectChanged, this, &ProjectSelectDlg::slotsProjectChanged);
    return row;
}

void ProjectSelectDlg::showEvent(QShowEvent *event)
{
    MyDialog::showEvent(event);
    // The keyboard starts on the current project, so that Enter alone changes nothing.
    const int current = m_names.indexOf(m_current);
    m_rows->focusRow(current >= 0 ? current : 0);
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
