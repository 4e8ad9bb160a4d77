/*
 * Holds a style and a selected mark, both fixed at construction, and reports the style when
 * pressed, leaving the mark as it was.
 */
#pragma once

#include "frame/dynamicwidget.h"
#include "frame/netstyle.h"

// One choice tile of the network style dialog.
class NetworkStyleItem : public DynamicWidget
{
    Q_OBJECT

public:
    NetworkStyleItem(NetStyle style, bool selected, QWidget *parent = nullptr);

    NetStyle style() const { return m_style; }
    bool isSelected() const { return m_selected; }

signals:
    void signalsNetworkChanged(NetStyle _netStyle);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsPressed();

private:
    NetStyle m_style;
    bool m_selected;
};
