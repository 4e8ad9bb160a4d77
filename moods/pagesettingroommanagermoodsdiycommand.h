#pragma once

#include "core/diyrowplan.h"
#include "core/moodcommand.h"
#include "frame/mydialog.h"

#include <QList>
#include <QString>

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SliderCtrl;
class TimeCtrl;

// "Diy Command": the custom bus commands of one mood, one at a time. Prev and
// Next keep the shown command in a list in memory; Save writes the list over
// the mood's command rows and returns to the mood form. A command shown and
// stored again without an edit keeps every stored byte; only a command the
// user changed is read back from the form.
class PageSettingRoomManagerMoodsDiyCommand : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerMoodsDiyCommand(const QString &id, const QString &name, QWidget *parent = nullptr);

    const QList<MoodCommand> &commands() const { return m_commands; }
    int currentIndex() const { return m_index; }
    QtMaterialLabel *commandIdLabel() const { return m_commandId; }
    QtMaterialLineEdit *subnetField() const { return m_subnet; }
    QtMaterialLineEdit *deviceField() const { return m_device; }
    QtMaterialComboBox *typeList() const { return m_type; }
    QtMaterialLineEdit *entryField(int row) const { return m_rows[row - 1].entry; }
    QtMaterialComboBox *choiceList(int row) const { return m_rows[row - 1].list; }
    QtMaterialLabel *caption(int row) const { return m_rows[row - 1].caption; }
    QtMaterialLabel *title(int row) const { return m_rows[row - 1].title; }
    SliderCtrl *slider() const { return m_slider; }
    TimeCtrl *timeEntry() const { return m_time; }

public slots:
    void slotsPageEnter(QString moodId, QString roomId);
    void textChanged(QString text);
    void comboBoxChange(int index);
    void valueChanged(int value);
    void pushButtonPrev_clicked();
    void pushButtonSave_clicked();
    void pushButtonNext_clicked();

private:
    struct Row
    {
        QtMaterialLabel *title = nullptr;
        QtMaterialLineEdit *entry = nullptr;
        QtMaterialComboBox *list = nullptr;
        QtMaterialLabel *caption = nullptr;
        DiyRows::RowPlan plan;
    };

    void loadCommands();
    void showCommand();
    void showBlank(int commandId);
    MoodCommand formToCommand() const;
    void storeCurrent();
    bool validate();
    void setupPrm(int row);
    void resetRow(int row);
    int typeIndex() const;
    int functionIndex() const;
    DiyRows::Choices choices() const;
    void userEdited();

    int m_moodId = 0;
    int m_roomId = 0;
    int m_index = 0;
    MoodCommand m_current;
    bool m_edited = false;
    int m_building = 0;  // above 0 while the page sets its own widgets
    QList<MoodCommand> m_commands;

    QtMaterialLabel *m_commandId = nullptr;
    QtMaterialLineEdit *m_subnet = nullptr;
    QtMaterialLineEdit *m_device = nullptr;
    QtMaterialComboBox *m_type = nullptr;
    Row m_rows[4];
    SliderCtrl *m_slider = nullptr;
    TimeCtrl *m_time = nullptr;
};
