#include "frame/projectselectitem.h"

#include "frame/dialoglook.h"

ProjectSelectItem::ProjectSelectItem(const QString &projectName, bool selected, QWidget *parent)
    : DynamicWidget(dialogColor(), parent)
    , m_projectName(projectName)
    , m_selected(selected)
{
    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &ProjectSelectItem::slotsPressed);
}

void ProjectSelectItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);
    paintChoiceRow(this, QStringLiteral(":/myImages/png/icon-navigation-home.png"), m_selected, m_projectName);
}

void ProjectSelectItem::slotsPressed()
{
    emit signalsProjectChanged(m_projectName);
}
