/*
 * Declares a checkable whose mark grows when checked; all its public behaviour besides
 * construction comes from QtMaterialCheckable.
 */
#pragma once

#include "material/qtmaterialcheckable.h"

class QtMaterialCheckBoxPrivate;

class QtMaterialCheckBox : public QtMaterialCheckable
{
    Q_OBJECT

public:
    explicit QtMaterialCheckBox(QWidget* parent = nullptr);
    explicit QtMaterialCheckBox(const QString& text, QWidget* parent = nullptr);
    ~QtMaterialCheckBox() override;

private:
    Q_DISABLE_COPY(QtMaterialCheckBox)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialCheckBox)
};
