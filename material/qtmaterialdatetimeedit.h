#pragma once

#include <QDateTimeEdit>

// A date-time edit in the application's dark look, with a calendar pop-up.
class QtMaterialDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit QtMaterialDateTimeEdit(QWidget* parent = nullptr);

    void setFontStyle(int slot);
    int fontStyle() const { return m_fontSlot; }

private:
    int m_fontSlot = 8;
};
