#pragma once

#include "material/qtmateriallabel.h"

#include <QStringList>

// A label showing a name of the user's: however long the name, it asks for no more room
// than an ellipsis, and shows as much of the name as its width holds, ending in an
// ellipsis where cut. text() is the whole name. A place named by region, floor and room is
// cut from the region and the floor first.
class ElidingLabel : public QtMaterialLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // Shows "region-floor-room" of these names; text() is that caption.
    void setPlaceNames(const QStringList &names);
    // What the label draws now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_placeNames;
};
