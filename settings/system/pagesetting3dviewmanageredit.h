#pragma once

// "3D View Setting": one room's 3D view. A tab per kind of device the room
// has (Lighting, AC, Floor Heat, Security Zones) shows that kind's icon
// placement editor; the tabs are rebuilt on every entry and the first is
// chosen. The edit icon at the top right replaces the room's picture by a
// built-in one or by an image file, kept as "photo_3dView_<room>.png" in the
// project folder.

#include "frame/mydialog.h"

#include <QList>

#include <functional>

class QtMaterialLabel;
class QtMaterialTabs;
class View3DIconEditor;

class PageSetting3DViewManagerEdit : public MyDialog
{
    Q_OBJECT

public:
    PageSetting3DViewManagerEdit(const QString &id, const QString &name, QWidget *parent = nullptr);

    int roomId() const { return m_roomId; }
    QtMaterialTabs *tabs() const { return m_tabs; }
    QtMaterialLabel *changeImageLabel() const { return m_changeImage; }
    // Lighting, AC, Floor Heat, Security Zones.
    QList<View3DIconEditor *> editors() const { return m_editors; }

    // The new picture to every editor, in tab order.
    void setPicture(const QString &name);
    // The style question, then the built-in pictures or the image file.
    void changePicture();
    // An image file as the room's picture, once it was chosen.
    void importPicture(const QString &file);

    // Test seam: the image file the user picks ("" for none); by default the open-file dialog.
    void setFileChooser(std::function<QString()> choose) { m_chooseFile = std::move(choose); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotsPageEnter(QString roomId);
    void currentChanged(int index);

private:
    // The room's row and the editors take the new picture.
    void takePicture(const QString &name);

    int m_roomId = 0;
    QtMaterialTabs *m_tabs = nullptr;
    QtMaterialLabel *m_changeImage = nullptr;
    QList<View3DIconEditor *> m_editors;
    std::function<QString()> m_chooseFile;
};
