#include "settings/rooms/addressfield.h"

#include "material/qtmateriallineedit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

bool plainNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

} // namespace

QtMaterialLineEdit *createAddressField(QWidget *parent)
{
    auto *edit = new QtMaterialLineEdit(parent);
    makeAddressField(edit);
    return edit;
}

void makeAddressField(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        if (!plainNumber(text))
            return;
        bool ok = false;
        const int value = text.toInt(&ok);
        // A run of digits too long for an int is above 255 as well.
        if (!ok || value > 255)
            edit->setText(QStringLiteral("255"));
    });
}

int addressFieldValue(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (!plainNumber(text))
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? qMin(value, 255) : 255;
}
