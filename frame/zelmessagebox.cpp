#include "frame/zelmessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZELMessageBox::ZELMessageBox(const QString &text, int width, int height, int buttonSet, QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(width, height);
    setStyleSheet(QStringLiteral("QDialog{background:rgb(31,41,51);} QLabel{color:white;}"));

    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);

    auto *ok = new QPushButton(tr("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    if (buttonSet == 1 || buttonSet == 2) {
        auto *cancel = new QPushButton(tr("Cancel"), this);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        if (buttonSet == 1) {
            buttons->addWidget(ok);
            buttons->addWidget(cancel);
        } else {
            buttons->addWidget(cancel);
            buttons->addWidget(ok);
        }
    } else {
        buttons->addWidget(ok);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
}
