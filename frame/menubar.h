#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class ElidingLabel;
class QtMaterialIconButton;
class QtMaterialLabel;

// The arguments of one navigation request.
struct PageEntry {
    QString id;
    QString name;
    QString prm1;
    QString prm2;
};

// The bar at the top of the main window. On Home it shows the project, the
// logo and the Message and Log buttons; on every other page Back with the
// page title and the Home and Rooms buttons. It keeps the history that Back
// walks and holds the settings lock.
class MenuBar : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBar(QWidget *parent = nullptr);
    ~MenuBar() override;

    void setHomeLayout(bool home);

    // While false, no settings page may be shown.
    bool settingsUnlocked() const { return m_unlocked; }
    // While locked, asks for the settings-lock password; true when the settings
    // are unlocked afterwards (for 180 s from the unlock).
    bool unlockSettings();
    const QList<PageEntry> &history() const { return m_history; }
    PageEntry currentEntry() const { return m_current; }

    // Test seam: how long an unlock lasts (180000 ms).
    static void setUnlockPeriod(int ms);

signals:
    void signalsProjectSetting(QString projectName);
    void signalsNetworkSetting();

private slots:
    void slotsPageCurrent(QString id, QString name, QString prm1, QString prm2);
    void slotsProjectStateChanged(QString projectName);
    void slotsNetworkStateChanged(bool loginSuccess);
    void slotsUnlock();
    void labelProject_pressed();
    void labelMessage_pressed();
    void labelLog_pressed();
    void labelBack_pressed();
    void labelHome_pressed();
    void labelRooms_pressed();
    void labelNetwork_pressed();
    void labelSetting_pressed();
    void pushButtonExit_clicked();

private:
    QtMaterialLabel *createIconLabel(const QString &picture, const QString &toolTip);
    void setPicture(QtMaterialLabel *label, const QString &picture);
    void navigate(const QString &id);
    int indexOf(const QString &id) const;

    bool m_unlocked = false;
    QTimer m_unlockTimer;
    PageEntry m_current;
    QList<PageEntry> m_history;

    QtMaterialLabel *m_projectIcon = nullptr;
    ElidingLabel *m_projectName = nullptr;
    QtMaterialLabel *m_logo = nullptr;
    QtMaterialLabel *m_message = nullptr;
    QtMaterialLabel *m_log = nullptr;
    QtMaterialLabel *m_back = nullptr;
    ElidingLabel *m_title = nullptr;
    QtMaterialLabel *m_home = nullptr;
    QtMaterialLabel *m_rooms = nullptr;
    QtMaterialLabel *m_network = nullptr;
    QtMaterialLabel *m_setting = nullptr;
    QtMaterialIconButton *m_exit = nullptr;
};
