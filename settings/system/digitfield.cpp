#include "settings/system/digitfield.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void makeDigitField(QLineEdit *edit, int maximum)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maximum](const QString &text) {
        if (text.isEmpty())
            return;
        bool ok = false;
        const int value = text.toInt(&ok);
        // A run of digits too long for an int is above the maximum as well.
        if (!ok || value > maximum)
            edit->setText(QString::number(maximum));
    });
}

int digitFieldValue(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}
