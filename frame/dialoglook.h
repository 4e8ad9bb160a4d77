#pragma once

// The shared look of pages, dialogs, cards and list rows.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QDialog;
class QGridLayout;
class QPainter;
class QWidget;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLineEdit;

// RGB(38,52,64): the page background.
QColor pageBackgroundColor();
// RGB(31,41,51): dialogs, their scroll canvases and the choice tiles in them.
QColor dialogColor();
// RGB(61,83,102): device tiles, rows and setting tiles.
QColor cardColor();

// The colour a message is written in: a pending (status 0) alarm red, a pending
// service message green, a message in any other state orange.
QColor messageStateColor(int status, int type);

// Fills the widget's background with the page colour.
void fillPageBackground(QWidget *widget);

// A dialog without frame whose corners stay transparent around its painted card.
void setDialogLook(QDialog *dialog);
// The card of a dialog: its whole rectangle in the dialog colour, corners of radius 10.
void paintDialogCard(QWidget *dialog);
// A rectangle filled in one colour with corners of radius 10.
void paintRoundedCard(QPainter &painter, const QRect &rect, const QColor &color);
// The light-grey line along the bottom edge that separates the rows of a list.
void paintBottomLine(QPainter &painter, const QWidget *row);

// The white close icon at a dialog's top right; a click closes (rejects) the dialog.
QtMaterialIconButton *createCloseButton(QDialog *dialog);

// The card of a dialog that asks for one password: the close icon, the hint, a
// hidden-text field named "password" and the two buttons side by side, set as the
// dialog's layout at a fixed height of 210. Returns the field.
QtMaterialLineEdit *layOutPasswordCard(QDialog *dialog, const QString &hint, const QString &placeholder,
                                       QtMaterialFlatButton *left, QtMaterialFlatButton *right);

// The frame of the choice dialogs: the close icon at row 0, at row 1 a canvas
// in the dialog colour scrolling a borderless group box, which is returned to
// take the choice rows.
QtMaterialGroupBox *buildChoiceDialog(QDialog *dialog);
// The same frame for a list that places its own rows on the canvas, which is
// returned holding no widget.
QtMaterialCanvas *buildChoiceCanvas(QDialog *dialog);
// Rows 0..n-1 of the grid hold the choices; the row after them stretches.
void setChoiceRows(QtMaterialGroupBox *content, const QList<QWidget *> &rows);
// One choice row, after its card: the picture at the left, the check mark when
// selected, the caption elided to the room between them (on an unmarked row, up
// to where the mark would end), the bottom line.
void paintChoiceRow(QWidget *row, const QString &iconPath, bool selected, const QString &caption);
