/*
 * Adds the radio button's icons, transitions and colours to the state inherited from
 * QtMaterialCheckablePrivate.
 */
#pragma once

#include "material/qtmaterialcheckable_p.h"

class QtMaterialRadioButton;

class QtMaterialRadioButtonPrivate : public QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialRadioButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialRadioButton)

public:
    explicit QtMaterialRadioButtonPrivate(QtMaterialRadioButton* q);
    ~QtMaterialRadioButtonPrivate() override;

    void init();
    /* Separate from init() so that changed colours can be assigned again. */
    void assignColors();
};
