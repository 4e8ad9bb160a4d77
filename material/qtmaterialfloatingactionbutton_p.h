/*
 * Holds the placement and size of the floating button and works out its rectangle and shadow from
 * them.
 */
#pragma once

#include "material/qtmaterialflatbutton_p.h"

#include <QPoint>
#include <QRect>

class QtMaterialFloatingActionButton;

class QtMaterialFloatingActionButtonPrivate : public QtMaterialFlatButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialFloatingActionButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialFloatingActionButton)

public:
    explicit QtMaterialFloatingActionButtonPrivate(QtMaterialFloatingActionButton* q);
    ~QtMaterialFloatingActionButtonPrivate() override;

    void init();
    QRect fabGeometry() const;
    void setupProperties();

    /* Sizes derive from mini instead of being stored, so they cannot disagree with it: 40 with 18,
       or 56 with 24. */
    int diameter() const { return mini ? 40 : 56; }
    int iconSize() const { return mini ? 18 : 24; }

    Qt::Corner corner = Qt::BottomRightCorner;
    bool mini = false;
    QPoint offset{34, 36};
};
