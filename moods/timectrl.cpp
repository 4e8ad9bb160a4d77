/*
 * Edits two whole numbers as one text such as "12:30", one line edit for each side of the colon.
 * setTime splits the text and fills the fields, and time() joins them again. The fields' own
 * signals drive the capping at 59, so it also applies to numbers set by setTime.
 */
#include "moods/timectrl.h"

#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QRegularExpression>
#include <climits>

namespace {

// Applies to both fields. textChanged writes the cap as the text "59", so the two must be changed
// together.
constexpr int kMaxPart = 59;

// Text that is empty or does not fit an int counts as 0.
int fieldNumber(const QLineEdit *field)
{
    bool ok = false;
    const int n = field->text().toInt(&ok);
    return ok ? n : 0;
}

// Like "%d" of scanf: optional sign and digits at the front of text; 0 when
// there are none.
int leadingNumber(const QString &text, bool *found)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    *found = match.hasMatch();
    return *found ? match.captured(1).toInt() : 0;
}

} // namespace

TimeCtrl::TimeCtrl(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_first = new QtMaterialLineEdit(this);
    m_second = new QtMaterialLineEdit(this);
    // No negative numbers: a byte would keep "-1" as 255.
    for (QtMaterialLineEdit *field : {m_first, m_second}) {
        field->setValidator(new QIntValidator(0, INT_MAX, field));
        connect(field, &QLineEdit::textChanged, this, &TimeCtrl::textChanged);
        connect(field, &QLineEdit::editingFinished, this, &TimeCtrl::editingFinished);
        // textEdited comes only from user input, so setTime does not raise timeEdited through it.
        connect(field, &QLineEdit::textEdited, this, &TimeCtrl::timeEdited);
    }
    grid->addWidget(m_first, 0, 0);
    grid->addWidget(new QtMaterialLabel(tr(":"), this), 0, 1);
    grid->addWidget(m_second, 0, 2);
    grid->setRowStretch(1, 1);
}

// Numbers are written without padding: "07" and "5" give "7:5".
QString TimeCtrl::time() const
{
    return QStringLiteral("%1:%2").arg(fieldNumber(m_first)).arg(fieldNumber(m_second));
}

// "12:30" gives 12 and 30, "12 :30" gives 12 and 0, and text without a leading number gives 0 and
// 0.
void TimeCtrl::setTime(const QString &text)
{
    bool found = false;
    const int first = leadingNumber(text, &found);
    int second = 0;
    if (found) {
        const int colon = text.indexOf(QLatin1Char(':'));
        // scanf stops at the first number when no colon follows it directly.
        static const QRegularExpression firstThenColon(QStringLiteral("^\\s*[+-]?\\d+:"));
        if (colon >= 0 && firstThenColon.match(text).hasMatch())
            second = leadingNumber(text.mid(colon + 1), &found);
    }
    // Negative numbers are read as 0, as the fields take no sign.
    m_first->setText(QString::number(qMax(0, first)));
    m_second->setText(QString::number(qMax(0, second)));
}

void TimeCtrl::textChanged(const QString &text)
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    bool ok = false;
    // toInt runs first and sets ok, so ok may be tested after it. Typing 75 becomes 59; the
    // setText emits textChanged again, and 59 passes unchanged.
    if (text.toInt(&ok) > kMaxPart && ok)
        field->setText(tr("59"));
}

void TimeCtrl::editingFinished()
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (field && field->text().isEmpty())
        field->setText(tr("0"));
}
