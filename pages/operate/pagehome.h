#pragma once

#include "frame/mydialog.h"

class HomeManagerItem;
class QGridLayout;
class QtMaterialGroupBox;

// "Home": the room strip above the ten category tiles, each opening its
// category page. Entering Home reloads the strip.
class PageHome : public MyDialog
{
    Q_OBJECT

public:
    PageHome(const QString &id, const QString &name, QWidget *parent = nullptr);

    HomeManagerItem *roomStrip() const { return m_roomStrip; }
    QtMaterialGroupBox *categoryBox() const { return m_categoryBox; }

public slots:
    void slotsPageEnter();

private:
    // The category tiles in rows of 192-pixel tiles across the page.
    QGridLayout *buildTiles();

    HomeManagerItem *m_roomStrip = nullptr;
    QtMaterialGroupBox *m_categoryBox = nullptr;
};
