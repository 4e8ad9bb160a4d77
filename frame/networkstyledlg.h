#pragma once

#include "frame/mydialog.h"
#include "frame/netstyle.h"

class QtMaterialGroupBox;

// The modal choice of the connection kind: three tiles, the one in use marked;
// the first press on a tile accepts with its style.
class NetworkStyleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit NetworkStyleDlg(QWidget *parent = nullptr);

    // Creates the tiles for the style preset in netStyle.
    void loadItems();

    // Preset by the caller to the style in use; after acceptance, the one pressed.
    NetStyle netStyle = NetStyleLocalNetwork;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsNetworkChanged(NetStyle netStyle);

private:
    QtMaterialGroupBox *m_content = nullptr;
};
