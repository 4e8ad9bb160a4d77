#include "material/qtmaterialdialogproxy.h"
#include "material/qtmaterialdialog.h"
#include "material/qtmaterialdialogwindow.h"

#include <QEvent>
#include <QPainter>
#include <QStackedLayout>

QtMaterialDialogProxy::QtMaterialDialogProxy(QtMaterialDialogWindow* source, QStackedLayout* layout,
                                             QtMaterialDialog* dialog, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_layout(layout)
    , m_dialog(dialog)
{
}

QtMaterialDialogProxy::~QtMaterialDialogProxy() = default;

void QtMaterialDialogProxy::setOpacity(qreal opacity)
{
    // Each write returns to the semi-transparent mode, so the end-state slots must run after the
    // animation's last write.
    m_mode = SemiTransparent;
    m_opacity = opacity;
    update();
    m_dialog->update();
}

QSize QtMaterialDialogProxy::sizeHint() const
{
    return m_source->sizeHint();
}

void QtMaterialDialogProxy::makeOpaque()
{
    m_dialog->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_layout->setCurrentIndex(0);
    m_opacity = 1;
    // This mode outlasts the page switch in hideDialog, so the proxy first paints the panel at
    // full strength.
    m_mode = Opaque;
    update();
}

void QtMaterialDialogProxy::makeTransparent()
{
    m_opacity = 0;
    m_mode = Transparent;
    update();
}

bool QtMaterialDialogProxy::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // The stacked layout sizes just its current page, so the panel is given the proxy's geometry
    // to make the snapshot match.
    if (type == QEvent::Move || type == QEvent::Resize)
        m_source->setGeometry(geometry());
    return QWidget::event(event);
}

void QtMaterialDialogProxy::paintEvent(QPaintEvent*)
{
    if (m_mode == Transparent)
        return;

    QPainter painter(this);
    if (m_mode == SemiTransparent)
        painter.setOpacity(m_opacity);
    // A snapshot of the panel, not the live panel: it cannot be used mid-fade.
    const QPixmap snapshot = m_source->grab(m_source->rect());
    painter.drawPixmap(0, 0, snapshot);
}
