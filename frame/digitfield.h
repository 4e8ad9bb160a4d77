#pragma once

// Number fields typed by hand (bus addresses, channels, log retention):
// digits only, so no minus sign gets in (a subnet id of -1 would go out as
// 255, the broadcast address, and -1 retention days would purge every log
// row); a value above the field's maximum becomes the maximum as soon as it is
// there, typed or set from a stored row.

class QLineEdit;

// Subnet and device ids, channels and zones go up to this.
constexpr int kLargestBusAddress = 255;

void makeDigitField(QLineEdit *edit, int maximum);

// The field's value, at most `maximum`; 0 for an empty text or one that is
// not a plain number, which the forms refuse as incomplete.
int digitFieldValue(const QLineEdit *edit, int maximum);
