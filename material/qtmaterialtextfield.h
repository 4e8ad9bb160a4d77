/*
 * Declares the text field, whose look is open to callers through Qt properties and whose state
 * sits in a private object. The colour getters answer with the colour in use, which may come from
 * the theme, and not simply with the last value set.
 */
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QScopedPointer>

class QtMaterialTextFieldPrivate;

// A single-line input with a floating label and an ink underline: the label
// rises and shrinks once the field has the focus or holds text.
class QtMaterialTextField : public QLineEdit
{
    Q_OBJECT

    Q_PROPERTY(bool labelVisible READ hasLabel WRITE setLabelVisible)
    Q_PROPERTY(qreal labelFontSize READ labelFontSize WRITE setLabelFontSize)
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)
    Q_PROPERTY(bool inputLineVisible READ hasInputLine WRITE setInputLineVisible)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor)
    Q_PROPERTY(QColor inkColor READ inkColor WRITE setInkColor)
    Q_PROPERTY(QColor inputLineColor READ inputLineColor WRITE setInputLineColor)

public:
    explicit QtMaterialTextField(QWidget* parent = nullptr);
    ~QtMaterialTextField() override;

    // Own colours stay stored while this is on and count again once it is off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setLabelVisible(bool value);
    bool hasLabel() const;

    void setLabelFontSize(qreal size);
    qreal labelFontSize() const;

    // Also makes the label visible.
    void setLabelText(const QString& text);
    QString labelText() const;

    // Governs the ink bar together with the base line.
    void setInputLineVisible(bool value);
    bool hasInputLine() const;

    // An invalid colour brings back the theme's text colour, yet still turns theme colours off for
    // the others.
    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setLabelColor(const QColor& color);
    QColor labelColor() const;

    void setInkColor(const QColor& color);
    QColor inkColor() const;

    void setInputLineColor(const QColor& color);
    QColor inputLineColor() const;

protected:
    // Lets a subclass bring a larger private object, which the field then owns.
    QtMaterialTextField(QtMaterialTextFieldPrivate& d, QWidget* parent = nullptr);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    const QScopedPointer<QtMaterialTextFieldPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialTextField)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialTextField)
};
