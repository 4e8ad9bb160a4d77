#pragma once

// Widgets and steps shared by the list pages (logs, messages): the time
// range, the export and delete pictures, the selection buttons, the canvas of
// the box of rows, and the progress and end of their long work (an export, a
// deletion).

#include <QList>
#include <QString>

#include <functional>

class MyDialog;
class QLayout;
class QObject;
class QtMaterialCanvas;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// How the range edits show a time and how the queries compare it.
QString listTimeFormat();

QtMaterialDateTimeEdit *createTimeEdit(const QString &name);
// The range a list page opens with: the last seven days up to now.
void resetTimeRange(QtMaterialDateTimeEdit *start, QtMaterialDateTimeEdit *end);

QtMaterialLabel *createPictureLabel(const QString &picture, const QString &toolTip, const QString &name);
// The export picture with the progress of the page's long work (export, deletion)
// to its left, for the top right of the page.
QLayout *createExportCorner(const QList<QWidget *> &progress, QWidget *exportLabel);
// A hidden label for the progress of a page's long work.
QtMaterialLabel *createProgressLabel(const QString &name);
// Calls `stop`, for as long as `work` lives, when the page is left, on Exit and
// on a stop signal (both close the window).
void stopWithPage(QObject *work, const MyDialog *page, const std::function<void()> &stop);
// A hidden red button of the selection mode (Cancel, Select All).
QtMaterialFlatButton *createRedButton(const QString &text, const QString &name);
// Names the box of rows and makes it borderless; the canvas that will scroll
// its rows holds no widget: a RowWindow puts the box in its viewport.
QtMaterialCanvas *createRowCanvas(QtMaterialGroupBox *box, const QString &name);
