#pragma once

#include <QComboBox>

// A combo box in the application's dark look, with a dark pop-up list.
// Editable when built; screens that want a plain drop-down turn that off.
class QtMaterialComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtMaterialComboBox(QWidget* parent = nullptr);

    void setFontStyle(int slot);
    int fontStyle() const { return m_fontSlot; }

private:
    int m_fontSlot = 8;
};
