#pragma once

#include "core/universalswitchmessage.h"
#include "frame/pagefactory.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>

class MenuBar;
class MyDialog;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialSnackbar;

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
    QtMaterialSnackbar *snackbar() const { return m_snackbar; }

    // The page with that id (renamed to `name`), built when it is new and its id
    // has a row in the page table; nullptr for any other id.
    MyDialog *findOrCreatePage(const QString &id, const QString &name);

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

private:
    void initFirstPage();
    void handleBusPacket(const quint8 *buffer, qlonglong length);
    void handleCloudFrame(const quint8 *buffer, qlonglong length);

    QtMaterialSnackbar *m_snackbar = nullptr;
    QList<MyDialog *> m_pages;
    QList<universalSwitchMessage> m_pendingSwitchMessages;
    MenuBar *m_menuBar = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
    QtMaterialGroupBox *m_pageContainer = nullptr;
    // Shown only on Home.
    QWidget *m_messageBar = nullptr;
    QTimer m_loginTimer;
    QTimer m_switchTimer;
    int m_loginAttempts = 0;
};
