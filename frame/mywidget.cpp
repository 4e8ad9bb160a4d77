/*
 * Gives a sub-page its background; refresh() does nothing unless overridden.
 */
#include "frame/mywidget.h"

#include "frame/dialoglook.h"

MyWidget::MyWidget(QWidget *parent)
    : QWidget(parent)
{
    fillPageBackground(this);
}

void MyWidget::refresh()
{
}
