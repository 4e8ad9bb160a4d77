#pragma once

#include <QIcon>
#include <QScopedPointer>
#include <QWidget>

class QtMaterialButtonListPrivate;

// A vertical column of full-width flat buttons, 50 pixels high each, with
// an optional icon and a left-aligned text.
class QtMaterialButtonList : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit QtMaterialButtonList(QWidget* parent = nullptr);
    ~QtMaterialButtonList() override;

    void addButton(const QIcon& icon, const QString& text);
    void addButton(const QString& text);
    // An index outside 0..count() is ignored.
    void insertButton(int index, const QIcon& icon, const QString& text);
    void insertButton(int index, const QString& text);

    int count() const;

    // Indexes outside the list read as empty and change nothing.
    QString buttonText(int index) const;
    void setButtonText(int index, const QString& text);
    QIcon buttonIcon(int index) const;
    void setButtonIcon(int index, const QIcon& icon);

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setForegroundColor(const QColor& color);
    QColor foregroundColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialButtonList)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialButtonList)

    const QScopedPointer<QtMaterialButtonListPrivate> m_d;
};
