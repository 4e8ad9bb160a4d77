/*
 * Offers the three network styles as choice rows and closes as accepted once a row reports a
 * choice. The member netStyle must be set before loadItems(), which marks the row equal to it;
 * after acceptance the same member holds the chosen style.
 */
#include "frame/networkstyledlg.h"

#include "frame/dialoglook.h"
#include "frame/networkstyleitem.h"
#include "material/qtmaterialgroupbox.h"

NetworkStyleDlg::NetworkStyleDlg(QWidget *parent)
    : MyDialog(parent)
{
    resize(400, 300);
    setDialogLook(this);
    m_content = buildChoiceDialog(this);
    setFixedHeight(240);
    setWindowTitle(tr("Network Style"));
}

void NetworkStyleDlg::loadItems()
{
    QList<QWidget *> rows;
    for (NetStyle style : {NetStyleLocalNetwork, NetStyleCloudServer, NetStyleDnsServer}) {
        auto *item = new NetworkStyleItem(style, style == netStyle);
        connect(item, &NetworkStyleItem::signalsNetworkChanged, this, &NetworkStyleDlg::slotsNetworkChanged);
        rows << item;
    }
    setChoiceRows(m_content, rows);
}

void NetworkStyleDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void NetworkStyleDlg::slotsNetworkChanged(NetStyle netStyle)
{
    // The parameter hides the member of the same name.
    this->netStyle = netStyle;
    accept();
}
