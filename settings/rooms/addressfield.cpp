/*
 * Applies the shared digit-field helpers with kLargestBusAddress as the limit both when typing and
 * when reading, so the two cannot disagree.
 */
#include "settings/rooms/addressfield.h"

#include "frame/digitfield.h"
#include "material/qtmateriallineedit.h"

QtMaterialLineEdit *createAddressField(QWidget *parent)
{
    auto *edit = new QtMaterialLineEdit(parent);
    makeAddressField(edit);
    return edit;
}

void makeAddressField(QLineEdit *edit)
{
    makeDigitField(edit, kLargestBusAddress);
}

int addressFieldValue(const QLineEdit *edit)
{
    return digitFieldValue(edit, kLargestBusAddress);
}
