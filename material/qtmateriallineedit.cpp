#include "material/qtmateriallineedit.h"
#include "material/nuldroppingvalidator.h"
#include "material/qtmaterialstyle.h"

#include <QEvent>
#include <QPalette>

namespace {

// A hint dimmer than typed text.
const QColor kHint(255, 255, 255, 110);

} // namespace

QtMaterialLineEdit::QtMaterialLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    init();
}

QtMaterialLineEdit::QtMaterialLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    init();
}

void QtMaterialLineEdit::init()
{
    setStyleSheet(QStringLiteral(
        "QLineEdit{background-color: #263440;border: 1px solid lightGray;height:30px;"
        "border-radius: 5px;color: white;}"
        "QLineEdit:hover{background-color: #557FA3;}"
        "QLineEdit:focus{background-color: #263440;}"));
    setFontStyle(8);
    setValidator(new NulDroppingValidator(this));
}

bool QtMaterialLineEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    // The style sheet gives the hint its text colour at every polish, so the
    // dim hint is put back afterwards; the check ends the palette round trip.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::PaletteChange || type == QEvent::StyleChange)
        && palette().color(QPalette::PlaceholderText) != kHint) {
        QPalette hint = palette();
        hint.setColor(QPalette::PlaceholderText, kHint);
        setPalette(hint);
    }
    return handled;
}

void QtMaterialLineEdit::setFontStyle(int slot)
{
    m_fontSlot = slot;
    setFont(QtMaterialStyle::instance().themeFont(slot));
}
