#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class PollingTile;
class QPainter;

// A room's 3D view picture with one round icon per device of one kind at the
// device's stored place. The overlay does no bus traffic of its own: every
// device has its ordinary tile, hidden, which polls and commands the device
// (it takes replies while hidden, being an overlay tile). The icons are
// painted from copies of the tiles' records, taken when a refresh ends and
// on a press. A press on an icon shows that device's tile in the middle of
// the overlay; a press anywhere else hides it again.
//
// Icon places are overlay pixels: they do not follow the picture's scaling.
class View3DItem : public QWidget
{
    Q_OBJECT

public:
    // Picture, icons and tiles of the room in place of those held; polls nothing.
    void loadRoomView(int roomId);
    // Starts the n-th tile n x 100 ms after the first and watches them every
    // 100 ms while the overlay is shown.
    virtual void refresh();
    // Every tile of the last refresh finished while the overlay was shown.
    bool isRefreshFinished() const { return m_finished; }

    QString pictureName() const { return m_pictureName; }
    virtual int entryCount() const = 0;
    virtual QPoint iconPosition(int index) const = 0;
    virtual PollingTile *entryTile(int index) const = 0;
    bool isWatching() const { return m_finishTimer.isActive(); }

    // The square an icon covers from its top left, edges included.
    static QRect iconSquare(const QPoint &topLeft);

protected:
    explicit View3DItem(QWidget *parent = nullptr);

    // The room's devices of the overlay's kind, each with its place and its
    // hidden tile, in place of the entries held (already discarded).
    virtual void loadEntries(int roomId) = 0;
    virtual void discardEntries() = 0;
    // The entry's painted record becomes its tile's.
    virtual void copyRecord(int index) = 0;
    // One entry's icon in its square.
    virtual void paintEntry(QPainter &painter, int index, const QRect &square) const = 0;

    // Parts of an icon: the disc, a picture stretched into a rectangle, and a
    // text line at a height of the square, 80 pixels wide and elided.
    static void paintDisc(QPainter &painter, const QRect &square, const QColor &color);
    static void paintPicture(QPainter &painter, const QString &path, const QRect &rect);
    static void paintLine(QPainter &painter, const QRect &square, int top, const QString &text, const QColor &color);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void finishRefresh();

private:
    void checkRefreshFinished();
    // Each tile centred, shown when the point lies in its icon's square.
    void pressed(const QPoint &at);

    QString m_pictureName;
    bool m_finished = false;
    QTimer m_finishTimer;
};
