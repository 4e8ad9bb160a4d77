#pragma once

#include "material/qtmaterialoverlaywidget.h"

// The sliding panel of a drawer: covers the drawer's height at a
// horizontal offset and draws a shadow strip along its right edge.
class QtMaterialDrawerWidget : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(int offset WRITE setOffset READ offset)

public:
    explicit QtMaterialDrawerWidget(QWidget* parent = nullptr);
    ~QtMaterialDrawerWidget() override;

    void setOffset(int offset);
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QRect overlayGeometry() const override;

private:
    Q_DISABLE_COPY(QtMaterialDrawerWidget)

    int m_offset = 0;
};
