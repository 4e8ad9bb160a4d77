#pragma once

#include "frame/dynamicwidget.h"

#include <QString>

// One project in the project select dialog. The keyboard reaches it with Tab
// and the list's step keys; Enter or Space then chooses it as a press does.
class ProjectSelectItem : public DynamicWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    ProjectSelectItem(const QString &projectName, bool selected, QWidget *parent = nullptr);

    QString projectName() const { return m_projectName; }
    bool isSelected() const { return m_selected; }

signals:
    void signalsProjectChanged(QString projectName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void slotsPressed();

private:
    QString m_projectName;
    bool m_selected;
};
