#include "material/qtmateriallineedit.h"
#include "material/qtmaterialstyle.h"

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
}

void QtMaterialLineEdit::setFontStyle(int slot)
{
    m_fontSlot = slot;
    setFont(QtMaterialStyle::instance().themeFont(slot));
}
