/*
 * Holds the auto complete's menu, shadow frame, state machine and data on top of the text field's
 * private data; init() builds them once the field's base class is constructed.
 */
#pragma once

#include "material/qtmaterialtextfield_p.h"

#include <QPointer>
#include <QStringList>

class QVBoxLayout;
class QWidget;
class QtMaterialAutoComplete;
class QtMaterialAutoCompleteStateMachine;

class QtMaterialAutoCompletePrivate : public QtMaterialTextFieldPrivate
{
    Q_DISABLE_COPY(QtMaterialAutoCompletePrivate)
    Q_DECLARE_PUBLIC(QtMaterialAutoComplete)

public:
    explicit QtMaterialAutoCompletePrivate(QtMaterialAutoComplete* q);
    ~QtMaterialAutoCompletePrivate() override;

    void init();

    // Both sit in the field's parent and go with the field.
    QPointer<QWidget> menu;
    QPointer<QWidget> frame;
    // Child of the menu and deleted with it.
    QtMaterialAutoCompleteStateMachine* menuStateMachine = nullptr;
    QVBoxLayout* menuLayout = nullptr;
    QStringList dataSource;
    int maxWidth = 0;
};
