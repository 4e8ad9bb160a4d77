#pragma once

#include <QTimer>
#include <QWidget>

class ColorLabel;
class QtMaterialLabel;

// The bar above the security tile's modes: links to the room's "Security
// Zones" and "Security Logs" pages, and the panic icon, which must be held
// for five one-second ticks (a badge counts them) before it asks the tile for
// the panic mode, once. Any press or release on the icons cancels a hold.
class SecurityMenuBarItem : public QWidget
{
    Q_OBJECT

public:
    SecurityMenuBarItem(int roomId, QWidget *parent = nullptr);

    QtMaterialLabel *zonesLabel() const { return m_zones; }
    QtMaterialLabel *logsLabel() const { return m_logs; }
    QtMaterialLabel *panicLabel() const { return m_panic; }
    ColorLabel *badge() const { return m_badge; }
    bool isHolding() const { return m_holdTimer.isActive(); }

    // Test seam: the period of the hold ticks.
    static void setHoldPeriod(int ms);

signals:
    void signalsModeChanged(int mode);

public slots:
    void slotsDelayPanic();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancelHold();

    int m_roomId;
    int m_holdCount = 0;
    QTimer m_holdTimer;
    QtMaterialLabel *m_zones = nullptr;
    QtMaterialLabel *m_logs = nullptr;
    QtMaterialLabel *m_panic = nullptr;
    ColorLabel *m_badge = nullptr;
};
