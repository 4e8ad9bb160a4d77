#pragma once

// Bus address fields (subnet id, device id, channel, zone) of the room
// editor's forms and tabs. They take digits only: a typed "-1" would read as
// 255 on the bus, the broadcast address. A value above 255 becomes "255" as
// soon as it is there, typed or set from a stored row.

class QLineEdit;
class QWidget;
class QtMaterialLineEdit;

// A new line edit with the address rules applied.
QtMaterialLineEdit *createAddressField(QWidget *parent = nullptr);

// Applies the address rules to an existing edit.
void makeAddressField(QLineEdit *edit);

// The field's value; an empty text or one that is not a plain number reads 0,
// which the forms refuse as incomplete.
int addressFieldValue(const QLineEdit *edit);
