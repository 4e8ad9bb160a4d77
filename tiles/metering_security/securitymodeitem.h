#pragma once

#include "frame/dynamicwidget.h"

// One of the security tile's large mode pictures (Vacation, Away, Night,
// Disarm); a press asks the tile for its mode. The marked one carries a green
// dot. Any other mode draws neither picture nor caption.
class SecurityModeItem : public DynamicWidget
{
    Q_OBJECT

public:
    SecurityModeItem(int mode, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The picture and caption of a mode; empty for modes without a picture.
    static QString picturePath(int mode);
    static QString caption(int mode);

signals:
    void signalsModeChanged(int mode);

public slots:
    void slotsPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_mode;
    bool m_selected = false;
};
