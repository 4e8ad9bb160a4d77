/*
 * Writes the dash's animated values: each setter stores its value first and then asks the owning
 * progress to repaint with it.
 */
#include "material/qtmaterialcircularprogressdelegate.h"
#include "material/qtmaterialcircularprogress.h"

QtMaterialCircularProgressDelegate::QtMaterialCircularProgressDelegate(QtMaterialCircularProgress* parent)
    : QObject(parent)
    , m_progress(parent)
{
}

QtMaterialCircularProgressDelegate::~QtMaterialCircularProgressDelegate() = default;

void QtMaterialCircularProgressDelegate::setDashOffset(qreal offset)
{
    m_dashOffset = offset;
    // update() only queues a paint, so several writes within one animation step merge into one
    // repaint.
    m_progress->update();
}

void QtMaterialCircularProgressDelegate::setDashLength(qreal length)
{
    m_dashLength = length;
    m_progress->update();
}

void QtMaterialCircularProgressDelegate::setAngle(int angle)
{
    m_angle = angle;
    m_progress->update();
}
