/*
 * Supplies the colours, painting helpers and ready-made layouts that give dialogs and list rows
 * one look. The painting helpers come in two kinds: some draw with the caller's painter, while
 * paintDialogCard() and paintChoiceRow() open their own and so need a paint event with no other
 * painter active on that widget. The builders stack up: buildChoiceDialog() puts a group box into
 * the frame of buildChoiceCanvas(), and setChoiceRows() then fills that box.
 */
#include "frame/dialoglook.h"

#include "material/elidedcaption.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

QColor pageBackgroundColor()
{
    return QColor(38, 52, 64);
}

QColor dialogColor()
{
    return QColor(31, 41, 51);
}

QColor cardColor()
{
    return QColor(61, 83, 102);
}

QColor messageStateColor(int status, int type)
{
    // The status is tested first, so the type matters only at status 0: status 1 with type 1 is
    // orange, not red.
    if (status != 0)
        return QColor(255, 165, 0);
    return type == 1 ? QColor(227, 81, 81) : QColor(171, 210, 101);
}

void fillPageBackground(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    // Set for all colour groups, so the page keeps its colour when the window is inactive or the
    // widget disabled.
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(pageBackgroundColor()));
    widget->setPalette(palette);
}

void setDialogLook(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    // Changing the window flags hides a visible window, so this belongs before the dialog is
    // shown.
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    // A filled background would square off the rounded corners.
    dialog->setAutoFillBackground(false);
}

void paintRoundedCard(QPainter &painter, const QRect &rect, const QColor &color)
{
    QPainterPath path;
    path.addRoundedRect(rect, 10, 10);
    // The rounding comes from the clip, not from the rectangle drawn. The clip stays on the
    // painter afterwards, so whatever the caller draws next is cut to the same shape.
    painter.setClipPath(path);
    // The pen takes the fill colour too, as the outline would otherwise show in the painter's
    // previous pen.
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawRect(rect);
}

void paintDialogCard(QWidget *dialog)
{
    QPainter painter(dialog);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, dialog->rect(), dialogColor());
}

void paintBottomLine(QPainter &painter, const QWidget *row)
{
    painter.setPen(Qt::lightGray);
    // Coordinates start at 0, so height - 1 is the last line of pixels still inside the row.
    painter.drawLine(0, row->height() - 1, row->width() - 1, row->height() - 1);
}

// The button belongs to the dialog but is not placed; the caller adds it to a layout.
QtMaterialIconButton *createCloseButton(QDialog *dialog)
{
    auto *button = new QtMaterialIconButton(
        QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")), dialog);
    button->setColor(Qt::white);
    QObject::connect(button, &QtMaterialIconButton::clicked, dialog, &QDialog::close);
    return button;
}

QtMaterialCanvas *buildChoiceCanvas(QDialog *dialog)
{
    QtMaterialIconButton *close = createCloseButton(dialog);
    auto *canvas = new QtMaterialCanvas(dialog);
    canvas->setColor(dialogColor());

    auto *grid = new QGridLayout;
    // Keeps the layout from forcing a minimum size on the dialog, so its size stays with whoever
    // sets it.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(canvas, 1, 0);
    grid->setRowStretch(1, 1);
    // QWidget::setLayout() does not replace a layout already there, so the dialog must come
    // without one.
    dialog->setLayout(grid);
    return canvas;
}

QtMaterialGroupBox *buildChoiceDialog(QDialog *dialog)
{
    QtMaterialCanvas *canvas = buildChoiceCanvas(dialog);
    auto *content = new QtMaterialGroupBox(QString(), nullptr);
    BorderlessGroupBoxStyle::apply(content);
    canvas->setWidget(content);
    canvas->setWidgetResizable(true);
    return content;
}

void setChoiceRows(QtMaterialGroupBox *content, const QList<QWidget *> &rows)
{
    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < rows.size(); ++i)
        grid->addWidget(rows.at(i), i, 0);
    // Index rows.size() is the first free grid row; its stretch pushes the choices to the top.
    // With no choices that is row 0.
    grid->setRowStretch(rows.size(), 1);
    content->setLayout(grid);
}

void paintChoiceRow(QWidget *row, const QString &iconPath, bool selected, const QString &caption)
{
    const int w = row->width();
    const int h = row->height();
    const int y = (h - 24) / 2;
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a row 400 wide and 60 high, y is 18 and the mark covers x from 359 to 382.
    const QRect mark(w - 41, y, 24, 24);
    painter.drawPixmap(QRect(20, y, 24, 24), QPixmap(iconPath));
    if (selected)
        painter.drawPixmap(mark, QPixmap(QStringLiteral(":/myImages/png/selected.png")));

    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption ends short of the mark, or where the mark would end on a row without one.
    const int left = 60;
    // QRect::right() is the last pixel inside, hence the + 1. At a width of 400 the caption ends
    // at 351 when selected and at 383 otherwise, leaving 291 or 323 pixels from 60.
    const int right = selected ? mark.left() - 8 : mark.right() + 1;
    // A very narrow row would give a negative width; it becomes 0 instead.
    const QRect room(left, 0, std::max(0, right - left), h);
    // Measured with the font set on the painter, so the shortened text fits as drawn.
    const QString text = elidedCaption(caption, QFontMetrics(font), room.width());
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    paintBottomLine(painter, row);
}

// The caller creates both buttons and connects them; this function only places them. Setting the
// layout makes them children of the dialog.
QtMaterialLineEdit *layOutPasswordCard(QDialog *dialog, const QString &hint, const QString &placeholder,
                                       QtMaterialFlatButton *left, QtMaterialFlatButton *right)
{
    QtMaterialIconButton *close = createCloseButton(dialog);
    auto *hintLabel = new QtMaterialLabel(hint, dialog);
    auto *password = new QtMaterialLineEdit(dialog);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(placeholder);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(left);
    buttons->addWidget(right);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(hintLabel, 1, 0, Qt::AlignCenter);
    grid->addWidget(password, 2, 0);
    grid->addLayout(buttons, 3, 0);
    grid->setRowStretch(4, 1);
    dialog->setLayout(grid);
    // Only the height is fixed; the width is left to the caller.
    dialog->setFixedHeight(210);
    return password;
}
