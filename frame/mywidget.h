#pragma once

#include <QWidget>

// Base of the sub-pages a room page shows in its tabs.
class MyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyWidget(QWidget *parent = nullptr);

    // Refreshable sub-pages start a staggered refresh of their tiles here.
    virtual void refresh();
};
