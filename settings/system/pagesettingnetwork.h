#pragma once

// "Network Setting": the current project's network options (the row of
// tbl_network) and a switch to another project. The project's IP gateway
// module is joined by its announcement after the search icon (the user holds
// its PRG button), its server settings and domain are read into the fields,
// and Save, once the user agrees, writes them into the module; the page is
// saved when the module has acknowledged. Every control stays disabled until
// the settings unlock dialog is passed, on each entry anew.
//
// Each request is repeated every 2000 ms until answered; a reply counts only
// while its request is outstanding, and only from the module typed on the page.

#include "frame/mydialog.h"

#include <QList>
#include <QTimer>

class QButtonGroup;
class QProgressIndicator;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;
struct BusReply;
struct GatewayReply;

class PageSettingNetwork : public MyDialog
{
    Q_OBJECT

public:
    PageSettingNetwork(const QString &id, const QString &name, QWidget *parent = nullptr);

    // Fills the fields from the database and locks the page.
    void loadNetworkSettings();
    void loadHostAddresses();
    // Writes the fields to the database and reloads the network strings.
    void saveNetworkSettings();
    // Stops the spinner and both timers; no request is outstanding afterwards.
    void resetExchange();
    static bool isValidMac(const QString &text);

    bool unlocked() const { return m_unlocked; }
    bool joinArmed() const { return m_joinArmed; }
    quint16 gatewayPort() const { return m_gatewayPort; }
    bool exchangeRunning() const { return m_exchange != Exchange::Idle; }

    QtMaterialComboBox *projectBox() const { return m_project; }
    QtMaterialLineEdit *subnetField() const { return m_subnet; }
    QtMaterialLineEdit *deviceField() const { return m_device; }
    QtMaterialComboBox *macBox() const { return m_mac; }
    QtMaterialLineEdit *passwordField() const { return m_password; }
    QtMaterialRadioButton *disableButton() const { return m_disable; }
    QtMaterialRadioButton *serverIpButton() const { return m_serverIp; }
    QtMaterialRadioButton *domainButton() const { return m_domainKind; }
    QtMaterialComboBox *serverBox() const { return m_server; }
    QtMaterialComboBox *domainBox() const { return m_domain; }
    QtMaterialLineEdit *domainNameField() const { return m_domainName; }
    QtMaterialComboBox *hostBox() const { return m_host; }
    QtMaterialLabel *searchIcon() const { return m_search; }
    QtMaterialFlatButton *saveButton() const { return m_save; }
    QProgressIndicator *spinner() const { return m_spinner; }

    // Test seam: the period of the two exchange timers.
    static void setExchangePeriod(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotsPageEnter();
    void comboBoxChange(int index);
    void radioButtonServerStyle_clicked();
    void pushButtonSave_clicked();
    void labelSearch_pressed();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void slotsGetNetwork();
    void slotsSetNetwork();

private:
    enum class Exchange { Idle, ReadingServer, ReadingDomain, WritingServer, WritingDomain };

    void setLocked(bool locked);
    void applyServerKind();
    int serverKind() const;
    // The server combo's text, an alias replaced by its address.
    QString serverAddress() const;
    void selectServer(const QString &address);
    static void selectOrAppend(QtMaterialComboBox *box, const QString &text);
    void handlePacket(const BusReply &reply);
    void join(const BusReply &reply, const QString &mac);
    void handleReply(const GatewayReply &reply);
    void startRead();
    void startWrite();
    void sendWrite();
    void finishWrite();
    void information(const QString &text);

    QtMaterialComboBox *m_project = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialComboBox *m_mac = nullptr;
    QtMaterialLineEdit *m_password = nullptr;
    QButtonGroup *m_kinds = nullptr;
    QtMaterialRadioButton *m_disable = nullptr;
    QtMaterialRadioButton *m_serverIp = nullptr;
    QtMaterialRadioButton *m_domainKind = nullptr;
    QtMaterialComboBox *m_server = nullptr;
    QtMaterialComboBox *m_domain = nullptr;
    QtMaterialLineEdit *m_domainName = nullptr;
    QtMaterialComboBox *m_host = nullptr;
    QtMaterialLabel *m_search = nullptr;
    QtMaterialFlatButton *m_save = nullptr;
    QProgressIndicator *m_spinner = nullptr;
    // The nine fields, then the controls that act (kinds, search, Save).
    QList<QWidget *> m_fields;
    QList<QWidget *> m_actions;

    bool m_unlocked = false;
    bool m_joinArmed = false;
    quint16 m_gatewayPort = 6000;
    Exchange m_exchange = Exchange::Idle;
    quint8 m_tries = 0;
    QTimer m_readTimer;
    QTimer m_writeTimer;
};
