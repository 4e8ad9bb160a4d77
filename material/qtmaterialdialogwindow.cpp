/*
 * Paints the panel's white ground and turns its offset into the dialog layout's bottom margin, so
 * animating the offset moves the panel by relayout.
 */
#include "material/qtmaterialdialogwindow.h"
#include "material/qtmaterialdialog.h"

#include <QLayout>
#include <QPainter>

QtMaterialDialogWindow::QtMaterialDialogWindow(QtMaterialDialog* dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
}

QtMaterialDialogWindow::~QtMaterialDialogWindow() = default;

void QtMaterialDialogWindow::setOffset(int offset)
{
    // The layout is looked up on each call; without one the write is dropped and offset() reads 0.
    QLayout* layout = m_dialog->layout();
    if (!layout)
        return;
    QMargins margins = layout->contentsMargins();
    // The other three margins keep their values.
    margins.setBottom(offset);
    layout->setContentsMargins(margins);
}

int QtMaterialDialogWindow::offset() const
{
    QLayout* layout = m_dialog->layout();
    return layout ? layout->contentsMargins().bottom() : 0;
}

void QtMaterialDialogWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
}
