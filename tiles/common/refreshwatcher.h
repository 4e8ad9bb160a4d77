#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class PollingTile;
class RefreshingCtrl;
class QWidget;

constexpr int kRefreshStaggerMs = 100;

// Starts the i-th item of a page i x 100 ms after the first, so the first
// requests of a page spread over time.
template <class Item>
void startStaggered(const QList<Item *> &items)
{
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->startRefreshDelayed(i * kRefreshStaggerMs);
}

// Watches the refresh of the tiles below a container every 100 ms and ends its
// page's status line once every tile is done: with success when every device
// answered, otherwise saying how many were lost. It gives up silently once
// the page is no longer shown, or when every refresh is stopped.
class RefreshWatcher : public QObject
{
    Q_OBJECT

public:
    RefreshWatcher(QWidget *page, RefreshingCtrl *line, QWidget *tiles);

    // Opens the status line under the key and watches anew the tiles below the
    // container now; the owner builds them before and starts them after.
    void begin(const QString &key);
    bool isWatching() const { return timerFinish.isActive(); }

    // The status line's text for a refresh that ended with lost devices.
    static QString lostText(int lost, int total);

public slots:
    void finishRefresh();

private:
    QWidget *m_page;
    RefreshingCtrl *m_line;
    QPointer<QWidget> m_tiles;
    // Looked up once per refresh, not on every check: a page holds thousands of widgets.
    QList<QPointer<PollingTile>> m_watched;
    QTimer timerFinish;
};
