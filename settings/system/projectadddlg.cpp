/*
 * Asks for a name and creates a project under it. A press on Add checks the typed name, then hands
 * it to addNewProject, whose result either closes the dialog as accepted or becomes a message sent
 * through signalsInformation. A refusal leaves the dialog open with the typed name in place, so
 * the user can correct it and press again.
 */
#include "settings/system/projectadddlg.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

ProjectAddDlg::ProjectAddDlg(QWidget *parent)
    : MyDialog(parent)
{
    setDialogLook(this);
    resize(400, 210);
    setFixedHeight(210);
    setWindowTitle(tr("Project Add"));

    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("projectName"));
    m_cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);
    m_add = new QtMaterialFlatButton(tr("Add"), 7, this);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(createCloseButton(this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(new QtMaterialLabel(tr("Add Project"), 5, this), 1, 0, Qt::AlignCenter);
    grid->addWidget(m_name, 2, 0);
    grid->addLayout(buttons, 3, 0);
    // Row 4 is empty and takes the spare height, which keeps the four filled rows together at the
    // top.
    grid->setRowStretch(4, 1);

    connect(m_cancel, &QtMaterialFlatButton::clicked, this, &ProjectAddDlg::reject);
    connect(m_add, &QtMaterialFlatButton::clicked, this, &ProjectAddDlg::pushButtonAdd_clicked);
}

void ProjectAddDlg::pushButtonAdd_clicked()
{
    // The text is used exactly as typed, without trimming: a name of spaces alone passes the empty
    // check and is left to the checks after it.
    const QString name = m_name->text();
    if (name.isEmpty()) {
        emit signalsInformation(tr("Please enter the complete content"));
        return;
    }
    // An import is moving a project of that name into place; it is listed in a moment.
    if (isProjectNameHeld(name)) {
        emit signalsInformation(tr("The project name has existed"));
        return;
    }
    if (!isValidProjectName(name)) {
        emit signalsInformation(tr("The project name cannot be used as a folder name!"));
        return;
    }
    // The entry refuses a listed name itself: with thousands of projects a look at
    // the list beforehand would cost the window tens of milliseconds.
    switch (addNewProject(name, m_build)) {
    case ProjectAddResult::Added:
        accept();
        return;
    case ProjectAddResult::EntryFailed: {
        // Names that differ only in case would share one folder where case is ignored.
        const QStringList listed = projectNames();
        // The list is read only after the entry has failed, to choose the right message. With
        // "Home" listed, typing "home" reports an existing name; without such a match the failure
        // is put down to writing the list.
        const bool taken = std::any_of(listed.cbegin(), listed.cend(), [&name](const QString &project) {
            return project.compare(name, Qt::CaseInsensitive) == 0;
        });
        emit signalsInformation(taken ? tr("The project name has existed")
                                      : tr("The project could not be added: the project list could not be written!"));
        return;
    }
    case ProjectAddResult::FolderFailed:
        emit signalsInformation(tr("The project could not be added: its folder could not be created!"));
        return;
    case ProjectAddResult::DatabaseFailed:
        emit signalsInformation(tr("The project could not be added: its database could not be created!"));
        return;
    }
}

void ProjectAddDlg::paintEvent(QPaintEvent *event)
{
    // The card goes first, so that what the base class paints lies over it.
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
