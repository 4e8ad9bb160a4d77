/*
 * Extends the checkable's private object with the check box's sizes and animations.
 */
#pragma once

#include "material/qtmaterialcheckable_p.h"

class QtMaterialCheckBox;

class QtMaterialCheckBoxPrivate : public QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialCheckBoxPrivate)
    Q_DECLARE_PUBLIC(QtMaterialCheckBox)

public:
    explicit QtMaterialCheckBoxPrivate(QtMaterialCheckBox* q);
    ~QtMaterialCheckBoxPrivate() override;

    /* Hides the base init() instead of overriding it; both must run, base first. */
    void init();
};
