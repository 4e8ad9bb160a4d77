#pragma once

// Answers the next file dialog from inside its exec(), as a user typing a
// whole path into the name field and pressing its accept button would.

#include "tests/support/modaldialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// An empty path cancels; `proposed` receives what the dialog offered. The path
// goes into the name field itself: selectFile() leaves that field alone once it
// has the focus, which the window may or may not have given it yet, and the
// dialog would then take its own proposal.
inline void answerFileDialog(const QString &path, QString *proposed = nullptr)
{
    whenModal<QFileDialog>([path, proposed](QFileDialog *dialog) {
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (path.isEmpty() || !name) {
            dialog->reject();
            return;
        }
        // Replacing a file makes a save dialog ask once more.
        if (dialog->acceptMode() == QFileDialog::AcceptSave && QFileInfo::exists(path))
            whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        name->setText(path);
        // accept() is where the dialog checks the name, as its button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
