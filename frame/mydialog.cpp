#include "frame/mydialog.h"

#include "frame/dialoglook.h"
#include "frame/snackbarfeed.h"
#include "material/qtmaterialsnackbar.h"

#include <QKeyEvent>

MyDialog::MyDialog(QWidget *parent)
    : MyDialog(QString(), QString(), parent)
{
}

MyDialog::MyDialog(const QString &id, const QString &name, QWidget *parent)
    : QDialog(parent)
{
    m_snackbar = new QtMaterialSnackbar;
    m_pageId = id;
    m_pageName = name;
    m_snackbar->setParent(this);
    m_snackbarFeed = new SnackbarFeed(m_snackbar);
    fillPageBackground(this);
    connect(this, &MyDialog::signalsInformation, this, &MyDialog::slotsInformation);
}

MyDialog::~MyDialog() = default;

QString MyDialog::pageId() const
{
    return m_pageId;
}

QString MyDialog::pageName() const
{
    return m_pageName;
}

void MyDialog::setPageName(const QString &name)
{
    m_pageName = name;
}

void MyDialog::refresh()
{
}

void MyDialog::keyPressEvent(QKeyEvent *event)
{
    // A page sits inside the main window, a tab inside its page: Escape would
    // hide it and leave an empty space until the next navigation.
    if ((!m_pageId.isEmpty() || !isWindow()) && event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MyDialog::slotsInformation(QString info)
{
    // A hidden page's texts are dropped, not kept for later.
    if (isVisible())
        m_snackbarFeed->addMessage(info);
}
