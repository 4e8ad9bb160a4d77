#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

class QAction;
class QtMaterialAppBar;
class QtMaterialAppBarLayoutItem;

// Places an app bar's children: navigation button at the left, action
// buttons flush with the right edge, the title in between; all S high.
class QtMaterialAppBarLayout : public QLayout
{
    Q_OBJECT

public:
    explicit QtMaterialAppBarLayout(QtMaterialAppBar* bar);
    ~QtMaterialAppBarLayout() override;

    void setNavButton(QWidget* button);
    QWidget* navButton() const { return m_navButton; }

    void setTitleWidget(QWidget* widget);
    QWidget* titleWidget() const { return m_titleWidget; }

    // Gives the action a button while the bar holds fewer than three.
    void addAction(QAction* action);
    // Drops the action's button; the next action added may take its place.
    void removeAction(QAction* action);
    // Icons and tool tips follow the actions.
    void refreshActions();
    QList<QWidget*> buttons() const;

    // The side of the square every child gets.
    int side() const;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

private:
    Q_DISABLE_COPY(QtMaterialAppBarLayout)

    QtMaterialAppBar* m_bar;
    QPointer<QWidget> m_navButton;
    QPointer<QWidget> m_titleWidget;
    QList<QtMaterialAppBarLayoutItem*> m_items;
};
