/*
 * Holds the buttons and colours of a QtMaterialButtonList apart from its public class; q_ptr leads
 * back to that owner, and q_ptr itself cannot be reseated after construction.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QList>

class QtMaterialButtonList;
class QtMaterialFlatButton;

class QtMaterialButtonListPrivate
{
    Q_DISABLE_COPY(QtMaterialButtonListPrivate)
    Q_DECLARE_PUBLIC(QtMaterialButtonList)

public:
    explicit QtMaterialButtonListPrivate(QtMaterialButtonList* q);

    QtMaterialFlatButton* createButton(const QIcon& icon, const QString& text);
    QtMaterialFlatButton* buttonAt(int index) const;

    QtMaterialButtonList* const q_ptr;
    QList<QtMaterialFlatButton*> buttons;
    bool useThemeColors = true;
    QColor foregroundColor;
    QColor backgroundColor;
};
