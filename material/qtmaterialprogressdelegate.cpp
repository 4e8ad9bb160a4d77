/*
 * Stores the offset written by the bar's animation and requests a repaint, during which the bar
 * reads it back.
 */
#include "material/qtmaterialprogressdelegate.h"
#include "material/qtmaterialprogress.h"

QtMaterialProgressDelegate::QtMaterialProgressDelegate(QtMaterialProgress* parent)
    : QObject(parent)
    , m_progress(parent)
{
}

QtMaterialProgressDelegate::~QtMaterialProgressDelegate() = default;

void QtMaterialProgressDelegate::setOffset(qreal offset)
{
    m_offset = offset;
    m_progress->update();
}
