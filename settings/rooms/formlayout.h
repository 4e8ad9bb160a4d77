#pragma once

// Layout pieces the device forms share, so that their captions and fields
// line up the same way on every form.

#include <QList>
#include <QStringList>

class QGridLayout;
class QWidget;

// Name and type stacked on the left, the icon on the right.
QGridLayout *createNameTypeIconHeader(QWidget *owner, QWidget *name, QWidget *type, QWidget *icon);

// One caption per column in `row`, its field below it in `row` + 1.
void addCaptionedRow(QWidget *owner, QGridLayout *grid, int row, const QStringList &captions,
                     const QList<QWidget *> &fields);
