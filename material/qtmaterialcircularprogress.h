#pragma once

#include "material/material.h"

#include <QProgressBar>
#include <QScopedPointer>

class QtMaterialCircularProgressPrivate;
class QtMaterialCircularProgressDelegate;

// A progress bar drawn as a circle: an arc growing clockwise from the top
// with the value, or a rotating dashed circle while the end is unknown.
class QtMaterialCircularProgress : public QProgressBar
{
    Q_OBJECT

    Q_PROPERTY(Material::ProgressType progressType WRITE setProgressType READ progressType)
    Q_PROPERTY(qreal lineWidth WRITE setLineWidth READ lineWidth)
    Q_PROPERTY(int size WRITE setSize READ size)
    Q_PROPERTY(QColor color WRITE setColor READ color)

public:
    explicit QtMaterialCircularProgress(QWidget* parent = nullptr);
    ~QtMaterialCircularProgress() override;

    void setProgressType(Material::ProgressType type);
    Material::ProgressType progressType() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setLineWidth(qreal width);
    qreal lineWidth() const;

    void setSize(int size);
    int size() const;

    void setColor(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override;

    QtMaterialCircularProgressDelegate* delegate() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialCircularProgress)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialCircularProgress)

    const QScopedPointer<QtMaterialCircularProgressPrivate> m_d;
};
