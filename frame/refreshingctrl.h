#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class ProgressIndicator;
class QtMaterialLabel;

// The refresh status line above a page's tiles: it slides open with
// "Start Refreshing...", turns a spinner with "Is Refreshing..." and closes
// with "Refresh Successfully". Its second line shows when the refresh key was
// last refreshed, kept per key in tbl_last_update.
class RefreshingCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit RefreshingCtrl(QWidget *parent = nullptr);
    ~RefreshingCtrl() override;

    void startRefresh(const QString &key);

    QString statusText() const;
    QString lastUpdateText() const;
    ProgressIndicator *spinner() const { return m_spinner; }

    // The local time as tbl_last_update keeps it.
    static QString timeText(const QDateTime &time);

public slots:
    // true: "Refresh Successfully", then closes; false: hides at once.
    void stopRefresh(bool delay = false);
    // Ends a refresh that did not fully succeed: the text stays on the open
    // line until the next start or stop, where a success would have closed it.
    void stopRefreshWith(const QString &text);
    void loading();
    void delay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The spinner stands left of the status text, on its line.
    void placeSpinner();

    QtMaterialLabel *m_status = nullptr;
    QtMaterialLabel *m_lastUpdate = nullptr;
    ProgressIndicator *m_spinner = nullptr;
    int m_steps = 0;
    QTimer m_loadingTimer;
    QTimer m_delayTimer;
};
