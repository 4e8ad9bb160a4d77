#pragma once

#include <QValidator>

// The validator every text field of the widget set starts with: a NUL that is
// pasted, dropped or committed by an input method is dropped before the field
// holds it, so no text the user gives is ever stored with one (a received
// project holding one is refused). Anything else is accepted. A screen that
// sets a validator of its own replaces this one; the number and address
// validators the screens use refuse a NUL themselves.
class NulDroppingValidator : public QValidator
{
    Q_OBJECT

public:
    explicit NulDroppingValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};
