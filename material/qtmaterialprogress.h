#pragma once

#include "material/material.h"

#include <QProgressBar>
#include <QScopedPointer>

class QtMaterialProgressDelegate;
class QtMaterialProgressPrivate;

// A thin linear progress bar: a fill from the left for a known value, or a
// block sliding along the track while the end is unknown.
class QtMaterialProgress : public QProgressBar
{
    Q_OBJECT

    Q_PROPERTY(Material::ProgressType progressType WRITE setProgressType READ progressType)
    Q_PROPERTY(QColor progressColor WRITE setProgressColor READ progressColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit QtMaterialProgress(QWidget* parent = nullptr);
    ~QtMaterialProgress() override;

    void setProgressType(Material::ProgressType type);
    Material::ProgressType progressType() const;

    void setUseThemeColors(bool state);
    bool useThemeColors() const;

    void setProgressColor(const QColor& color);
    QColor progressColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    QtMaterialProgressDelegate* delegate() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialProgress)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialProgress)

    const QScopedPointer<QtMaterialProgressPrivate> m_d;
};
