/*
 * Paints a slider's bar as two rectangles that meet at the thumb's offset, on an overlay over the
 * slider's parent. Nothing about the geometry is stored: each paint reads the slider's size and
 * position and the thumb's offset again, so a change shows only once a repaint is scheduled.
 */
#include "material/qtmaterialslidertrack.h"
#include "material/qtmaterialslider.h"
#include "material/qtmaterialsliderthumb.h"

#include "material/followwidget.h"

#include <QEvent>
#include <QPainter>

QtMaterialSliderTrack::QtMaterialSliderTrack(QtMaterialSliderThumb* thumb, QtMaterialSlider* slider)
    : QtMaterialOverlayWidget(slider->parentWidget())
    , m_slider(slider)
    , m_thumb(thumb)
    , m_trackWidth(2)
{
    slider->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Setting the thumb's offset repaints only the thumb, so a drag has to repaint the bar
    // separately.
    connect(slider, &QAbstractSlider::sliderMoved, this, [this]() { update(); });
}

QtMaterialSliderTrack::~QtMaterialSliderTrack() = default;

void QtMaterialSliderTrack::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

void QtMaterialSliderTrack::setTrackWidth(int width)
{
    m_trackWidth = width;
    update();
}

bool QtMaterialSliderTrack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider)
        followWidget(this, m_slider, event);
    return QtMaterialOverlayWidget::eventFilter(watched, event);
}

void QtMaterialSliderTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int w = m_slider->width();
    const int h = m_slider->height();
    const int tw = m_trackWidth;
    const int offset = m_thumb->offset();
    const QPoint origin = m_slider->pos();
    const bool horizontal = m_slider->orientation() == Qt::Horizontal;

    QRect box;
    QRect filled;
    QRect rest;
    if (horizontal) {
        // The origin moves to the start of the bar, so the rectangles below need no slider
        // position. With a height of 40 and a track width of 2, the bar begins 19 pixels down.
        painter.translate(origin.x() + 30, origin.y() + h / 2 - tw / 2);
        box = QRect(0, 0, w - 60, tw);
        filled = QRect(0, 0, offset, tw);
        // The width is deliberately too large and gets clipped to the bar. For a slider 260 wide
        // and an offset of 50, the bar is 200 wide, the filled part covers 0 to 49 and the rest 50
        // to 199.
        rest = QRect(offset, 0, w, tw).intersected(box);
    } else {
        painter.translate(origin.x() + w / 2 - tw / 2, origin.y() + 30);
        box = QRect(0, 0, tw, h - 60);
        filled = QRect(0, 0, tw, offset);
        rest = QRect(0, offset, tw, h).intersected(box);
    }

    const bool enabled = m_slider->isEnabled();
    if (!enabled) {
        // Gaps of 6 pixels on both sides of the small disabled thumb.
        if (filled.width() < 9)
            filled = QRect();
        else
            filled.setRight(filled.right() - 6);
        if (rest.width() < 9)
            rest = QRect();
        else
            rest.setLeft(rest.left() + 6);
    }

    // Swapping the rectangles rather than the colours keeps any gaps already cut beside the thumb.
    if (m_slider->invertedAppearance())
        qSwap(filled, rest);

    painter.fillRect(rest, enabled ? m_fillColor : m_slider->disabledColor());
    painter.fillRect(filled, enabled ? m_slider->thumbColor() : m_slider->disabledColor());
}
