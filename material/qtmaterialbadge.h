/*
 * Declares a badge that shows its text unless it has an icon. Content, colours and offset are
 * stored by the setters and take effect at the next paint.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QIcon>
#include <QScopedPointer>

class QtMaterialBadgePrivate;

// A small filled circle with a short text or a tinted icon, drawn over its
// parent at an offset from the parent's centre; mouse events pass through.
class QtMaterialBadge : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(QString text WRITE setText READ text)
    Q_PROPERTY(QIcon icon WRITE setIcon READ icon)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QPointF relativePosition WRITE setRelativePosition READ relativePosition)

public:
    explicit QtMaterialBadge(QWidget* parent = nullptr);
    explicit QtMaterialBadge(const QIcon& icon, QWidget* parent = nullptr);
    explicit QtMaterialBadge(const QString& text, QWidget* parent = nullptr);
    ~QtMaterialBadge() override;

    // Setting either colour turns this off; the colours set are kept while it is on.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // The offset is in pixels from the centred place; a positive y moves the badge down.
    void setRelativePosition(const QPointF& pos);
    void setRelativePosition(qreal x, qreal y);
    QPointF relativePosition() const;

    QSize sizeHint() const override;

    // The text is kept underneath, and a null icon shows it again.
    void setIcon(const QIcon& icon);
    QIcon icon() const;

    void setText(const QString& text);
    QString text() const;

    // 24 with an icon, otherwise the text's longer side plus padding.
    int diameter() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialBadge)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialBadge)

    const QScopedPointer<QtMaterialBadgePrivate> m_d;
};
