#pragma once

#include <QWidget>

class QtMaterialLabel;

// "All Off", the page-wide switch and "All On". A press on the switch flips it
// between 0 and the page's on value and reports the new state, which the page
// sends to every shown tile. It shows the last command given from it, not the
// devices' states; the two words are plain labels.
class AllSwitchCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit AllSwitchCtrl(int onValue, QWidget *parent = nullptr);

    int state() const { return m_state; }
    // Back to off without reporting anything.
    void reset();

    QtMaterialLabel *labelCheckBox() const { return m_labelCheckBox; }

signals:
    void toggled(int state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();

    int m_onValue;
    int m_state = 0;
    QtMaterialLabel *m_labelCheckBox = nullptr;
};
