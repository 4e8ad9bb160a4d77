/*
 * Exposes the dash's offset, length and angle as writable Qt properties, so that property
 * animations can drive them by name while the progress reads them back when it paints.
 */
#pragma once

#include <QObject>

class QtMaterialCircularProgress;

// Holds the animated quantities of a circular progress's dash; every write
// repaints the progress.
class QtMaterialCircularProgressDelegate : public QObject
{
    Q_OBJECT

    Q_PROPERTY(qreal dashOffset WRITE setDashOffset READ dashOffset)
    Q_PROPERTY(qreal dashLength WRITE setDashLength READ dashLength)
    Q_PROPERTY(int angle WRITE setAngle READ angle)

public:
    // The parent must not be null, since each setter calls update() on it; as QObject parent it
    // also deletes this object.
    explicit QtMaterialCircularProgressDelegate(QtMaterialCircularProgress* parent);
    ~QtMaterialCircularProgressDelegate() override;

    void setDashOffset(qreal offset);
    qreal dashOffset() const { return m_dashOffset; }

    void setDashLength(qreal length);
    qreal dashLength() const { return m_dashLength; }

    void setAngle(int angle);
    int angle() const { return m_angle; }

private:
    Q_DISABLE_COPY(QtMaterialCircularProgressDelegate)

    QtMaterialCircularProgress* const m_progress;
    qreal m_dashOffset = 0;
    qreal m_dashLength = 89;
    int m_angle = 0;
};
