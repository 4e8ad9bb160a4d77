#pragma once

#include <QWidget>

// A child widget that keeps covering its parent (or a rectangle a subclass
// derives from it), to paint feedback above or beside the parent's content.
class QtMaterialOverlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialOverlayWidget(QWidget* parent = nullptr);
    ~QtMaterialOverlayWidget() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual QRect overlayGeometry() const;

private:
    Q_DISABLE_COPY(QtMaterialOverlayWidget)
};
