/*
 * Limits a number field twice: while its text changes, through a validator and a textChanged
 * handler, and again when digitFieldValue() reads it, which therefore also works on a field
 * without that setup.
 */
#include "frame/digitfield.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

bool plainNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

} // namespace

void makeDigitField(QLineEdit *edit, int maximum)
{
    // The validator filters typing only; text put in by setText() passes it and meets just the
    // handler below.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maximum](const QString &text) {
        // An emptied field is left alone, so the user can clear it and type anew.
        if (!plainNumber(text))
            return;
        bool ok = false;
        const int value = text.toInt(&ok);
        // A run of digits too long for an int is above the maximum as well.
        if (!ok || value > maximum)
            edit->setText(QString::number(maximum));
    });
}

int digitFieldValue(const QLineEdit *edit, int maximum)
{
    const QString text = edit->text().trimmed();
    if (!plainNumber(text))
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // With a maximum of 255, "300" and "99999999999" both give 255, the second because toInt()
    // fails.
    return ok ? qMin(value, maximum) : maximum;
}
