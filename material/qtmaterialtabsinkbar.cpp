/*
 * Slides an underline to the current tab and paints it. animate() takes the bar's present
 * rectangle as the start, the animation then writes tweenValue, and setTweenValue() works out the
 * rectangle that paintEvent() fills. The current index has to be set before animate(), since
 * refreshGeometry() reads the target from the tab bar on each step.
 */
#include "material/qtmaterialtabsinkbar.h"
#include "material/qtmaterialtabs.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>

QtMaterialTabsInkBar::QtMaterialTabsInkBar(QtMaterialTabs* parent)
    : QtMaterialOverlayWidget(parent)
    , m_tabs(parent)
    , m_animation(new QPropertyAnimation(parent))
    , m_tween(0)
{
    m_animation->setPropertyName("tweenValue");
    m_animation->setEasingCurve(QEasingCurve::OutCirc);
    m_animation->setTargetObject(this);
    m_animation->setDuration(700);

    m_tabs->installEventFilter(this);

    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QtMaterialTabsInkBar::~QtMaterialTabsInkBar() = default;

void QtMaterialTabsInkBar::setTweenValue(qreal value)
{
    m_tween = value;
    refreshGeometry();
}

void QtMaterialTabsInkBar::refreshGeometry()
{
    const int index = m_tabs->currentIndex();
    QLayout* layout = m_tabs->layout();
    QLayoutItem* item = layout && index >= 0 ? layout->itemAt(index) : nullptr;
    if (!item)
        return;

    const QRect r(item->geometry());
    const qreal s = 1 - m_tween;
    int left = r.left();
    int width = r.width();
    if (m_animation->state() == QAbstractAnimation::Running) {
        // With a former left of 0, a tab at 200 and a tween of 0.25, the bar stands at 0.75 * 0 +
        // 0.25 * 200 = 50.
        left = int(s * m_previousGeometry.left() + m_tween * r.left());
        width = int(s * m_previousGeometry.width() + m_tween * r.width());
    }
    // bottom() is the last row inside the rectangle, so a tab on rows 0 to 47 gets the bar on rows
    // 44 to 47.
    m_geometry = QRect(left, r.bottom() - 3, width, 4);
    m_tabs->update();
}

void QtMaterialTabsInkBar::animate()
{
    raise();
    // Starting from the drawn rectangle lets a new move take over from one that is still running.
    m_previousGeometry = m_geometry;
    m_animation->stop();
    m_animation->setStartValue(0);
    m_animation->setEndValue(1);
    m_animation->start();
}

bool QtMaterialTabsInkBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        refreshGeometry();
        break;
    default:
        break;
    }
    return QtMaterialOverlayWidget::eventFilter(watched, event);
}

void QtMaterialTabsInkBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(1);
    painter.fillRect(m_geometry, m_tabs->inkColor());
}
