#pragma once

#include "frame/dynamicwidget.h"
#include "frame/pageids.h"

// A 128 x 128 icon tile at the left of the Home page's room strip: a picture
// above its caption; a press opens the page of the same name.
class HomeManagerIconItem : public DynamicWidget
{
    Q_OBJECT

public:
    PageId target() const { return m_target; }

public slots:
    void slotsPressed();

protected:
    // The picture is drawn pictureSize pixels square, centred above the caption band.
    HomeManagerIconItem(PageId target, const QString &picture, int pictureSize, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;

private:
    PageId m_target;
    QString m_picture;
    int m_pictureSize;
};
