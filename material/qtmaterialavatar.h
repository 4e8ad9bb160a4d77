/*
 * Declares an avatar whose look is set by its last content setter: setLetter(), setImage() or
 * setIcon(), each replacing what the others set. Size and colours are kept apart from the content
 * and survive such a change.
 */
#pragma once

#include <QImage>
#include <QScopedPointer>
#include <QWidget>

class QtMaterialAvatarPrivate;

// A circle holding one letter, a tinted icon, or an image cut to the circle.
class QtMaterialAvatar : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    enum Type { ImageAvatar = 0, IconAvatar = 1, LetterAvatar = 2 };

    explicit QtMaterialAvatar(QWidget* parent = nullptr);
    explicit QtMaterialAvatar(const QIcon& icon, QWidget* parent = nullptr);
    explicit QtMaterialAvatar(const QChar& letter, QWidget* parent = nullptr);
    explicit QtMaterialAvatar(const QImage& image, QWidget* parent = nullptr);
    ~QtMaterialAvatar() override;

    // Setting either colour turns this off; turning it on again hides the colours set but keeps
    // them.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    QSize sizeHint() const override;

    // The disc's diameter in pixels; the font is scaled with it.
    void setSize(int size);
    int size() const;

    void setLetter(const QChar& letter);
    QChar letter() const;

    void setImage(const QImage& image);
    QImage image() const;

    void setIcon(const QIcon& icon);
    QIcon icon() const;

    // One of the Type values.
    int type() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialAvatar)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialAvatar)

    const QScopedPointer<QtMaterialAvatarPrivate> m_d;
};
