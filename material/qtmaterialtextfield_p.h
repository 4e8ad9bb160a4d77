/*
 * Holds the text field's state and the code that sets the field up.
 */
#pragma once

#include <QColor>
#include <QString>

class QtMaterialTextField;
class QtMaterialTextFieldLabel;
class QtMaterialTextFieldStateMachine;

class QtMaterialTextFieldPrivate
{
    Q_DISABLE_COPY(QtMaterialTextFieldPrivate)
    Q_DECLARE_PUBLIC(QtMaterialTextField)

public:
    explicit QtMaterialTextFieldPrivate(QtMaterialTextField* q);
    /* Virtual, because the field may own a derived object and deletes it through this type. */
    virtual ~QtMaterialTextFieldPrivate();

    void init();
    void applyTextColor();

    QtMaterialTextField* const q_ptr;
    QtMaterialTextFieldStateMachine* stateMachine = nullptr;
    /* Null until a label is first shown. */
    QtMaterialTextFieldLabel* label = nullptr;
    QString labelText;
    qreal labelFontSize = 9.5;
    bool showLabel = false;
    bool showInputLine = true;
    bool useThemeColors = true;
    /* Invalid until set, which makes the getter answer with the theme colour. */
    QColor textColor;
    QColor labelColor;
    QColor inkColor;
    QColor inputLineColor;
};
