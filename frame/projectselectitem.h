#pragma once

#include "frame/dynamicwidget.h"

#include <QString>

// One project in the project select dialog.
class ProjectSelectItem : public DynamicWidget
{
    Q_OBJECT

public:
    ProjectSelectItem(const QString &projectName, bool selected, QWidget *parent = nullptr);

    QString projectName() const { return m_projectName; }
    bool isSelected() const { return m_selected; }

signals:
    void signalsProjectChanged(QString projectName);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsPressed();

private:
    QString m_projectName;
    bool m_selected;
};
