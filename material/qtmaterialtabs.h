/*
 * Declares the tab bar widget, whose state sits in a separate private object, so a forward
 * declaration of that type is enough here. The ink bar reads currentIndex(), inkColor() and the
 * layout of this widget and takes the current index as a position in that layout, so layout items
 * and tab indexes have to stay in step.
 */
#pragma once

#include <QIcon>
#include <QScopedPointer>
#include <QWidget>

class QtMaterialTabsPrivate;

// The horizontal tab bar of the tabbed pages: tabs in a horizontally
// scrolling strip, the current one underlined with a light-green caption.
class QtMaterialTabs : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentTab)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(QColor inkColor READ inkColor WRITE setInkColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit QtMaterialTabs(QWidget* parent = nullptr);
    // Defined out of line, because the scoped pointer can delete the private object just where its
    // type is complete.
    ~QtMaterialTabs() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setHaloVisible(bool value);
    bool isHaloVisible() const;

    void setRippleStyle(int style);
    int rippleStyle() const;

    void setInkColor(const QColor& color);
    QColor inkColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setIconSize(const QSize& size);
    QSize iconSize() const;

    void addTab(const QString& iconPath, const QString& text);
    void addTab(const QString& text);
    void clearTabs();

    void setCurrentTab(int index);
    // The ink bar keeps its old place while this is negative.
    int currentIndex() const;
    int count() const;

    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    QIcon tabIcon(int index) const;
    void setTabIcon(int index, const QIcon& icon);

signals:
    void currentChanged(int index);

protected:
    const QScopedPointer<QtMaterialTabsPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialTabs)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialTabs)
};
