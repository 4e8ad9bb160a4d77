#pragma once

// One project of the project list: a check box marking it for upload, the home
// picture, the name and, unless it is the current project, a delete button.
// A press on the row asks for the project's properties.

#include "frame/dynamicwidget.h"

#include <QString>

class QtMaterialCheckBox;
class QtMaterialIconButton;
class QtMaterialLabel;

class ProjectSettingItem : public DynamicWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 60;

    ProjectSettingItem(const QString &projectName, bool current, QWidget *parent = nullptr);

    QString projectName() const;
    bool isChecked() const;

    QtMaterialCheckBox *checkBox() const { return m_check; }
    // Null for the current project.
    QtMaterialIconButton *deleteButton() const { return m_delete; }

signals:
    void signalsProjectEdit(QString projectName);
    void signalsProjectDelete(QString projectName);

private slots:
    void slotsPressed();
    void pushButtonDelete_clicked();

private:
    QtMaterialCheckBox *m_check = nullptr;
    QtMaterialLabel *m_name = nullptr;
    QtMaterialIconButton *m_delete = nullptr;
};
