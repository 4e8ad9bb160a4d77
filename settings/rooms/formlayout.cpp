/*
 * Arranges captions and input widgets in grids; the input widgets come from the caller, and the
 * captions are created here as children of the owner. The header is returned without a parent, so
 * the caller has to add it to a layout.
 */
#include "settings/rooms/formlayout.h"

#include "material/qtmateriallabel.h"

#include <QCoreApplication>
#include <QGridLayout>

QGridLayout *createNameTypeIconHeader(QWidget *owner, QWidget *name, QWidget *type, QWidget *icon)
{
    auto *fields = new QGridLayout;
    fields->setSpacing(20);
    // A free function has no tr() of its own, so the fixed "DeviceForm" context lets the forms
    // share one translation.
    fields->addWidget(new QtMaterialLabel(QCoreApplication::translate("DeviceForm", "Name"), owner), 0, 0);
    fields->addWidget(name, 1, 0);
    fields->addWidget(new QtMaterialLabel(QCoreApplication::translate("DeviceForm", "Type"), owner), 2, 0);
    fields->addWidget(type, 3, 0);
    fields->setRowStretch(4, 1);

    auto *iconColumn = new QGridLayout;
    iconColumn->setSpacing(20);
    iconColumn->addWidget(new QtMaterialLabel(QCoreApplication::translate("DeviceForm", "Icon"), owner), 0, 0);
    iconColumn->addWidget(icon, 1, 0);
    iconColumn->setRowStretch(2, 1);

    auto *header = new QGridLayout;
    header->setSpacing(20);
    header->addLayout(fields, 0, 0);
    header->addLayout(iconColumn, 0, 1);
    header->setRowStretch(1, 1);
    return header;
}

void addCaptionedRow(QWidget *owner, QGridLayout *grid, int row, const QStringList &captions,
                     const QList<QWidget *> &fields)
{
    for (int column = 0; column < captions.size(); ++column)
        grid->addWidget(new QtMaterialLabel(captions.at(column), owner), row, column);
    // Separate loops let the two lists differ in length: a missing field leaves its cell free.
    for (int column = 0; column < fields.size(); ++column)
        grid->addWidget(fields.at(column), row + 1, column);
}
