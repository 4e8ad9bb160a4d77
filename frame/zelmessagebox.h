#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The application's modal message box: button set 1 shows Ok and Cancel,
// 2 shows Cancel and Ok, any other value a single Ok.
class ZELMessageBox : public QDialog
{
    Q_OBJECT

public:
    ZELMessageBox(const QString &text, int width, int height, int buttonSet, QWidget *parent = nullptr);

private:
    QLabel *m_text = nullptr;
};
