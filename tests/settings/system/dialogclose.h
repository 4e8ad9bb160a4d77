#pragma once

// Closing a dialog of the settings as the user does: its close button or Escape.

#include "material/qtmaterialiconbutton.h"

#include <QDialog>
#include <QMetaType>
#include <QtTest>

// The ways a user closes a transfer dialog.
enum class CloseBy { Button, Escape };
Q_DECLARE_METATYPE(CloseBy)

inline void closeDialog(QDialog &dialog, CloseBy by)
{
    if (by == CloseBy::Escape) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
    }
    if (auto *button = dialog.findChild<QtMaterialIconButton *>())
        button->click();
}
