#pragma once

#include <QLineEdit>

// A line edit in the application's dark field look and theme font.
class QtMaterialLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QtMaterialLineEdit(QWidget* parent = nullptr);
    explicit QtMaterialLineEdit(const QString& text, QWidget* parent = nullptr);

    void setFontStyle(int slot);
    int fontStyle() const { return m_fontSlot; }

protected:
    bool event(QEvent* event) override;

private:
    void init();

    int m_fontSlot = 8;
};
