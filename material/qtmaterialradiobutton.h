#pragma once

#include "material/qtmaterialcheckable.h"

class QtMaterialRadioButtonPrivate;

// A checkable that excludes its siblings: a ring that fills when checked.
class QtMaterialRadioButton : public QtMaterialCheckable
{
    Q_OBJECT

public:
    explicit QtMaterialRadioButton(QWidget* parent = nullptr);
    explicit QtMaterialRadioButton(const QString& text, QWidget* parent = nullptr);
    ~QtMaterialRadioButton() override;

protected:
    void setupProperties() override;

private:
    Q_DISABLE_COPY(QtMaterialRadioButton)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialRadioButton)
};
