#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QtMaterialSnackbar;

// Hands a snackbar its texts one at a time, so that a flood does not hold the
// screen for a minute: of texts that arrive while the snackbar is busy, the
// first few are shown and the rest become one line that counts them, shown
// once they have stopped coming. When the window or page under the snackbar
// is hidden, or clear() is called as its page is left, everything waiting and
// the text on screen go.
class SnackbarFeed : public QObject
{
    Q_OBJECT

public:
    // Watches the snackbar's parent, so it is created after the snackbar got it.
    explicit SnackbarFeed(QtMaterialSnackbar *snackbar);

    void addMessage(const QString &text);
    void clear();

    // How long the texts beyond the first few must have stopped before their line shows.
    static void setSettlePeriod(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handOver();

    QtMaterialSnackbar *m_snackbar = nullptr;
    QStringList m_waiting;  // admitted, not yet handed to the snackbar
    QStringList m_folded;   // beyond the first few; shown as one line
    int m_admitted = 0;     // texts of this run of busy snackbar shown in full
    QTimer m_settle;
};
