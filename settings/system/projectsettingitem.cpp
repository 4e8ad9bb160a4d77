/*
 * Lays out one row of the project list and turns presses into signals that carry the project's
 * name. The row changes no project itself: whoever is connected to the edit and delete signals
 * does the work.
 */
#include "settings/system/projectsettingitem.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtheme.h"
#include "pages/operate/pagelayout.h"

#include <QGridLayout>

ProjectSettingItem::ProjectSettingItem(const QString &projectName, bool current, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
{
    setFixedHeight(kHeight);
    m_check = new QtMaterialCheckBox(this);
    m_name = new QtMaterialLabel(projectName, 5, this);
    QtMaterialLabel *picture = createPictureLabel(tr(":/myImages/png/icon-navigation-home.png"), 24, 24);

    auto *inner = new QGridLayout;
    inner->setSpacing(20);
    inner->addWidget(m_check, 0, 0);
    inner->addWidget(picture, 0, 1);
    inner->addWidget(m_name, 0, 2);
    // The empty column 3 takes the spare width, so check box, picture and name stay together at
    // the left.
    inner->setColumnStretch(3, 1);
    inner->setRowStretch(1, 1);

    auto *outer = new QGridLayout(this);
    outer->setSpacing(20);
    outer->addLayout(inner, 0, 0);
    // For the current project m_delete stays null, so users of deleteButton() must check it first.
    if (!current) {
        m_delete = new QtMaterialIconButton(
            QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")), this);
        m_delete->setColor(Qt::red);
        m_delete->setObjectName(QStringLiteral("delete"));
        outer->addWidget(m_delete, 0, 1, Qt::AlignRight);
        connect(m_delete, &QtMaterialIconButton::clicked, this, &ProjectSettingItem::pushButtonDelete_clicked);
    }
    outer->setRowStretch(1, 1);
    connect(this, &DynamicWidget::signalsPressed, this, &ProjectSettingItem::slotsPressed);
}

QString ProjectSettingItem::projectName() const
{
    // The label is the only place the name is kept. Shortening or decorating its text would send a
    // wrong name out with both signals.
    return m_name->text();
}

bool ProjectSettingItem::isChecked() const
{
    return m_check->isChecked();
}

void ProjectSettingItem::slotsPressed()
{
    emit signalsProjectEdit(projectName());
}

void ProjectSettingItem::pushButtonDelete_clicked()
{
    emit signalsProjectDelete(projectName());
}
