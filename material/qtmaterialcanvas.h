/*
 * Declares a drag-scrolled area with one main axis and a plain background colour. Its state lives
 * in a private object that is only forward declared here.
 */
#pragma once

#include <QScopedPointer>
#include <QScrollArea>

class QtMaterialCanvasPrivate;

// A scroll area that scrolls by dragging, like a touch screen, over the dark
// application background.
class QtMaterialCanvas : public QScrollArea
{
    Q_OBJECT

    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)

public:
    explicit QtMaterialCanvas(QWidget* parent = nullptr);
    explicit QtMaterialCanvas(Qt::Orientation orientation, QWidget* parent = nullptr);
    // Defined in the .cpp file, where QtMaterialCanvasPrivate is complete; QScopedPointer cannot
    // delete an incomplete type.
    ~QtMaterialCanvas() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setColor(const QColor& color);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

    const QScopedPointer<QtMaterialCanvasPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialCanvas)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialCanvas)
};
