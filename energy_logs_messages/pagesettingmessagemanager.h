#pragma once

#include "frame/mydialog.h"

class QtMaterialGroupBox;
class TileGridLayout;

// The message definitions as picture tiles in message id order, then the add
// tile. A tile opens its definition's form; its delete button, after a
// question, drops the definition with its logged messages and its picture.
class PageSettingMessageManager : public MyDialog
{
    Q_OBJECT

public:
    PageSettingMessageManager(const QString &id, const QString &name, QWidget *parent = nullptr);

    void buildMessageTiles();

private slots:
    void slotsPageEnter();
    void slotsEdit(int type, int id);
    void slotsDelete(int type, int id);

private:
    QtMaterialGroupBox *m_groupBox = nullptr;
    TileGridLayout *m_grid = nullptr;
};
