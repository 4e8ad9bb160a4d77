#pragma once

// Number fields of the system settings pages (bus addresses, log retention):
// digits only, so no minus sign gets in (a subnet id of -1 would go out as
// 255, and -1 retention days would purge every log row); a value above the
// field's maximum becomes the maximum as soon as it is there.

class QLineEdit;

void makeDigitField(QLineEdit *edit, int maximum);

// The field's value; 0 for an empty text.
int digitFieldValue(const QLineEdit *edit);
