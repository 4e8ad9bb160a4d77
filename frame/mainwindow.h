#pragma once

#include "core/universalswitchmessage.h"
#include "frame/pagefactory.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <functional>

class MenuBar;
class MessageBar;
class MyDialog;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialSnackbar;
class SnackbarFeed;

// The application's one window: the menu bar, the page container and the
// message bar. Pages are built on first request from the page table and are
// switched only by signalsPageIdChanged on the signal bus.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The classes the factory builds; set before the window is built.
    static void setPageTable(const PageTable &table);
    // Period of the login ticks (1000 ms); tests shorten it.
    static void setLoginInterval(int ms);

    // Every page created so far, in creation order.
    const QList<MyDialog *> &pages() const { return m_pages; }
    MenuBar *navigationBar() const { return m_menuBar; }
    MessageBar *messageBar() const { return m_messageBar; }
    QtMaterialSnackbar *snackbar() const { return m_snackbar; }

    // The page with that id (renamed to `name`), built when it is new and its id
    // has a row in the page table; nullptr for any other id.
    MyDialog *findOrCreatePage(const QString &id, const QString &name);

    // A panel's universal switch: an alarm is logged at once, a service message
    // is queued until its switch has kept its state for 20 s.
    void onUniversalSwitch(quint8 subnet, quint8 device, quint8 switchNo, quint8 state);
    // Service messages waiting for their 20 s, in arrival order.
    const QList<universalSwitchMessage> &pendingSwitchMessages() const { return m_pendingSwitchMessages; }
    // Messages whose row could not be written yet; tried again on every tick.
    const QList<universalSwitchMessage> &unwrittenSwitchMessages() const { return m_unwrittenSwitchMessages; }
    bool isSwitchTimerActive() const { return m_switchTimer.isActive(); }

    // Test seam: the clock of panel messages, seconds since the epoch. Empty restores the system clock.
    static void setSwitchClock(std::function<qint64()> clock);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void slotsInformation(QString info);
    void slotsConnectNetwork();
    void slotsUniversalSwitch();
    void slotsPageIdChanged(QString id, QString name, QString prm1, QString prm2);
    void slotsNetworkSetting();
    void slotsProjectSetting(QString projectName);
    void slotsNetworkOpen();
    void slotsNetworkConnectState(bool loginSuccess, QString msg);
    void slotsWriteRefused();

private:
    void initFirstPage();
    // A page exists for the id, or the page table can build one.
    bool canOpenPage(const QString &id) const;
    void handleBusPacket(const quint8 *buffer, qlonglong length);
    void handleCloudFrame(const quint8 *buffer, qlonglong length);
    // Each is false when the database refused the row; nothing is announced then.
    bool insertSwitchMessage(universalSwitchMessage &record, bool firstTry);
    bool writeSwitchMessage(universalSwitchMessage &record, bool firstTry);
    // Announces the message once its row is committed; one whose commit failed is kept as unwritten.
    void announceWhenStored(const universalSwitchMessage &record, bool firstTry);
    // Writes an alarm or a debounced service message; one the database refused
    // is kept to be tried again. An alarm refused at its first try is named to the user.
    void writeMessage(universalSwitchMessage record, bool firstTry = true);
    void keepUnwritten(const universalSwitchMessage &record, bool firstTry);
    void retryUnwrittenMessages();
    void tickWhileMessagesWait();
    void writeOutPendingMessages();

    QtMaterialSnackbar *m_snackbar = nullptr;
    SnackbarFeed *m_snackbarFeed = nullptr;
    QList<MyDialog *> m_pages;
    QList<universalSwitchMessage> m_pendingSwitchMessages;
    MenuBar *m_menuBar = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
    QtMaterialGroupBox *m_pageContainer = nullptr;
    QList<universalSwitchMessage> m_unwrittenSwitchMessages;
    // Shown only on Home.
    MessageBar *m_messageBar = nullptr;
    QTimer m_loginTimer;
    QTimer m_switchTimer;
    int m_loginAttempts = 0;
    // True while a requested page is unlocked or built; a request that arrives
    // meanwhile (a quick second press) is refused.
    bool m_openingPage = false;
    // True while the presses the bus link read before the stop are stored as the window closes.
    bool m_storingReadPresses = false;
};
