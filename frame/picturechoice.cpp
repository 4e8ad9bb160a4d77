/*
 * Runs the dialogs for changing a picture one after the other, and stores an image file in a
 * folder. askPicture fills at most one field of its result and writes no file; saving is left to
 * storePictureFile, a separate call.
 */
#include "frame/picturechoice.h"

#include "frame/iconselectdlg.h"
#include "frame/iconstyledlg.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>

PictureChoice askPicture(QWidget *parent, int iconKind, const QString &currentIcon,
                         const std::function<QString()> &chooseFile)
{
    PictureChoice choice;
    IconStyleDlg style;
    if (style.exec() != QDialog::Accepted)
        return choice;
    // Style 1 asks for a file; any other value goes on to the embedded icons.
    if (style.iconStyle == 1) {
        if (chooseFile) {
            choice.file = chooseFile();
            return choice;
        }
        choice.file = QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("PictureChoice", "Open"), QString(),
            QCoreApplication::translate("PictureChoice", "Image Files(*.bmp *.png *.gif *.jpg)"));
        return choice;
    }
    IconSelectDlg select;
    select.iconKind = iconKind;
    select.loadIcons();
    if (select.exec() == QDialog::Accepted && select.iconName != currentIcon)
        choice.iconName = select.iconName;
    return choice;
}

PictureStore storePictureFile(const QString &file, const QString &folder, const QString &name)
{
    const QImage image(file);
    // A missing file and one that QImage cannot decode both end here, before anything is written.
    if (image.isNull())
        return PictureStore::Unreadable;
    // Encoded as PNG whatever the source format: a .jpg stored under the name photo1 becomes
    // photo1.png.
    if (!image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"))
        return PictureStore::Unwritable;
    return PictureStore::Stored;
}
