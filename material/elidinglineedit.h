#pragma once

#include <QLineEdit>

// A line editor holding a name of the user's, as the editable combo boxes do: while it has no
// focus, a name too long for it shows from its start and ends in an ellipsis; with the focus it
// edits the whole name as any line editor does. text() is always the whole name.
class ElidingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ElidingLineEdit(QWidget *parent = nullptr);

    // What the editor draws now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the text line is drawn, as QLineEdit draws it.
    QRect textLine() const;
};
