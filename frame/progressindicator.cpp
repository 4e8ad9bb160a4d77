/*
 * Fixes the spinner's size and, on start, centres it by its parent's width at that moment.
 */
#include "frame/progressindicator.h"

ProgressIndicator::ProgressIndicator(QWidget *parent)
    : QProgressIndicator(parent)
{
    setFixedSize(32, 32);
}

void ProgressIndicator::startAnimation()
{
    QProgressIndicator::startAnimation();
    if (QWidget *parent = parentWidget())
        move((parent->width() - width()) / 2, 0);
}
