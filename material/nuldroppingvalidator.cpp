#include "material/nuldroppingvalidator.h"

NulDroppingValidator::NulDroppingValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State NulDroppingValidator::validate(QString& input, int& pos) const
{
    const QChar nul(0);
    if (!input.contains(nul))
        return Acceptable;
    // The cursor stays behind what was typed before it.
    pos -= input.leftRef(pos).count(nul);
    input.remove(nul);
    return Acceptable;
}
