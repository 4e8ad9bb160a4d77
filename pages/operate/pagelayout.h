#pragma once

// The parts and the arrangement shared by the operating pages. A page that
// refreshes a container of tiles has the status line on top, below it a bar
// with the page's own controls at the left and the refresh icon at the right,
// and the scrolling tile container taking the rest of the height.

#include <QString>
#include <Qt>

class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialLabel;
class QWidget;
class RefreshingCtrl;

// A picture label of fixed size showing the picture scaled to it.
QtMaterialLabel *createPictureLabel(const QString &picture, int width, int height, const QString &tooltip = QString());
// The 36 x 36 refresh icon with its tooltip.
QtMaterialLabel *createRefreshIcon(const QString &tooltip);
// The borderless, untitled container of tiles.
QtMaterialGroupBox *createTileBox();
// A canvas scrolling the content, which it resizes to itself.
QtMaterialCanvas *createScrollCanvas(QWidget *content, QWidget *parent = nullptr,
                                     Qt::Orientation orientation = Qt::Vertical);
// A grid of the bar's own controls, 20 pixels apart, at its top left.
QGridLayout *createHeaderGrid();

// Lays the page out; the tile box is scrolled by a canvas that is the page's
// child, which is returned. The status line starts hidden. A null header
// leaves the refresh icon alone in the bar.
QtMaterialCanvas *layOutRefreshingPage(QWidget *page, RefreshingCtrl *line, QGridLayout *header,
                                       QtMaterialLabel *refreshIcon, QtMaterialGroupBox *box);
