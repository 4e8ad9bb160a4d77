/*
 * Edits one message definition, new or stored, and saves it together with its picture. Entering
 * the page sets m_messageId and m_existing; the first names the picture files, the second chooses
 * between insert and update. A picture taken from a file is first kept under a draft name, so the
 * one in use stays untouched until Save. Save checks the fields and the switch number, asks before
 * logged messages are dropped, commits file and row together, and then asks for the manager page.
 */
#include "energy_logs_messages/pagesettingmessagemanagermessageinformation.h"

#include "core/broadcastsocket.h"
#include "core/filefunctions.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/picturechoice.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "storage/messagenames.h"
#include "storage/messagerows.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"

#include <QDir>
#include <QGridLayout>
#include <QRegularExpressionValidator>

namespace {

const QString kDefaultIcon = QStringLiteral("message_01");

// Id 7 gives photo_Message_7; Save adds .png for the file. The manager page builds the same name
// to remove the picture, so both must change together.
QString messagePictureName(int messageId)
{
    return QStringLiteral("photo_Message_%1").arg(messageId);
}

// Empty when the project has no folder path or the folder is not on disk. takePictureFile() stops
// on that before storing anything.
QString projectFolder()
{
    const QString folder = projectFolderPath(currentProjectName());
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

} // namespace

PageSettingMessageManagerMessageInformation::PageSettingMessageManagerMessageInformation(const QString &id,
                                                                                         const QString &name,
                                                                                         QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_type = new QtMaterialComboBox(this);
    m_type->setEditable(false);
    m_type->addItems(messageTypeNames());
    m_switchNo = new QtMaterialLineEdit(this);
    m_switchNo->setObjectName(QStringLiteral("switchNo"));
    // Digits only: a minus sign would reach the panel as another switch.
    m_switchNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_switchNo));
    // The tile also holds the form's choice of picture: Save reads it back through iconName(),
    // there is no separate field for it.
    m_picture = new ManagerItem(ManagerItemMessage, 0, QString(), kDefaultIcon, false, QColor(31, 41, 51), 192, 192,
                                this);

    auto *fields = new QGridLayout;
    fields->setSpacing(20);
    fields->addWidget(new QtMaterialLabel(tr("Name"), this), 0, 0);
    fields->addWidget(m_name, 1, 0);
    fields->addWidget(new QtMaterialLabel(tr("Type"), this), 2, 0);
    fields->addWidget(m_type, 3, 0);
    fields->addWidget(new QtMaterialLabel(tr("Universal Switch NO"), this), 4, 0);
    fields->addWidget(m_switchNo, 5, 0);
    fields->setRowStretch(6, 1);

    auto *icon = new QGridLayout;
    icon->setSpacing(20);
    icon->addWidget(new QtMaterialLabel(tr("Icon"), this), 0, 0);
    icon->addWidget(m_picture, 1, 0);
    icon->setRowStretch(2, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, 1, 2, Qt::AlignRight);
    grid->addLayout(fields, 1, 0);
    grid->addLayout(icon, 1, 1);
    grid->setRowStretch(2, 1);
    setLayout(grid);

    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingMessageManagerMessageInformation::pushButtonSave_clicked);
    connect(m_switchNo, &QLineEdit::textChanged, this, &PageSettingMessageManagerMessageInformation::textChanged);
    connect(m_picture, &ManagerItem::signalsIconEdit, this,
            &PageSettingMessageManagerMessageInformation::slotsIconEdit);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingMessageManagerMessageInformation::slotsPageEnter);
}

// The suffix keeps the draft apart from the saved picture, and Save recognises an unsaved file by
// this name.
QString PageSettingMessageManagerMessageInformation::draftPictureName() const
{
    return messagePictureName(m_messageId) + QStringLiteral("_draft");
}

void PageSettingMessageManagerMessageInformation::dropDraftPicture()
{
    if (m_messageId > 0)
        removeProjectPicture(draftPictureName());
}

void PageSettingMessageManagerMessageInformation::slotsPageEnter(QString messageId)
{
    // An entry elsewhere must not clear the fields. A draft left behind therefore stays until this
    // form is entered again.
    if (!isVisible())
        return;
    // A draft of the form left by Back is no one's picture.
    dropDraftPicture();
    m_existing = false;
    // The id may change only now: dropDraftPicture() names the file by the previous one. Set
    // earlier, entering message 8 after 7 would leave photo_Message_7_draft behind.
    m_messageId = messageId.toInt();
    m_name->clear();
    m_picture->setIconName(kDefaultIcon);
    m_type->setCurrentIndex(0);
    m_switchNo->clear();
    MessageDefinition definition;
    // With no row read for this id, the defaults set above stand and m_existing stays false, so
    // Save inserts.
    if (readMessageDefinition(m_messageId, definition)) {
        m_name->setText(definition.remark);
        m_picture->setIconName(definition.iconName);
        // The combo's index is the type code that Save writes; a stored type other than 1 shows as
        // the first entry.
        m_type->setCurrentIndex(definition.messageType == 1 ? 1 : 0);
        m_switchNo->setText(QString::number(definition.universalSwitchNo));
        m_existing = true;
    }
}

void PageSettingMessageManagerMessageInformation::textChanged(QString text)
{
    const QString clamped = clampedSwitchText(text);
    // setText() emits textChanged again and re-enters this slot; the comparison ends that once
    // clamping leaves the text as it is. A number loaded on entry passes through here too.
    if (clamped != text)
        m_switchNo->setText(clamped);
}

void PageSettingMessageManagerMessageInformation::slotsIconEdit(QString iconName)
{
    const PictureChoice choice = askPicture(this, 2, iconName);
    // A file wins over an icon name; with neither, the tile keeps what it shows.
    if (!choice.file.isEmpty())
        takePictureFile(choice.file);
    else if (!choice.iconName.isEmpty())
        m_picture->setIconName(choice.iconName);
}

void PageSettingMessageManagerMessageInformation::takePictureFile(const QString &path)
{
    const QString folder = projectFolder();
    if (folder.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(
            QStringLiteral("Lose the dir named %1,please reboot the application!").arg(currentProjectName()));
        return;
    }
    // Stored under the draft's name because the saved definition may still use the final one. Both
    // failures return before the tile is touched.
    switch (storePictureFile(path, folder, draftPictureName())) {
    case PictureStore::Unreadable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be read; the message keeps its picture"));
        return;
    case PictureStore::Unwritable:
        emit g_broadcastSocket.signalsInformation(tr("The picture cannot be stored; the message keeps its picture"));
        return;
    case PictureStore::Stored:
        break;
    }
    // The tile reads the file anew: set the name even when it is already the draft's.
    m_picture->setIconName(QString());
    m_picture->setIconName(draftPictureName());
}

void PageSettingMessageManagerMessageInformation::pushButtonSave_clicked()
{
    const int switchNo = switchNoFromText(m_switchNo->text());
    // 0 counts as no number, so a switch numbered 0 cannot be saved.
    if (m_name->text().isEmpty() || switchNo == 0) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    // With a draft the row already gets the final name: for message 7 the tile shows
    // photo_Message_7_draft, the row says photo_Message_7, and the file is moved there along with
    // the commit.
    const bool draft = m_picture->iconName() == draftPictureName();
    const MessageDefinition definition{m_messageId, m_type->currentIndex(), m_name->text(),
                                       draft ? messagePictureName(m_messageId) : m_picture->iconName(), switchNo};

    // A stored message passes its own id, since its row already holds a number and keeping it must
    // not count as a clash; a new one passes 0.
    if (messageSwitchTaken(switchNo, m_existing ? m_messageId : 0)) {
        emit g_broadcastSocket.signalsInformation(tr("The universal switch no has been used,please input new value!"));
        return;
    }
    bool logsDropped = false;
    if (m_existing) {
        MessageDefinition stored;
        // Compared with the number stored now, not the one loaded on entry: stored 12 and typed 15
        // asks, typed 12 does not. An unreadable row counts as 0, which switchNo cannot be here,
        // so the question comes then too.
        const int old = readMessageDefinition(m_messageId, stored) ? stored.universalSwitchNo : 0;
        if (switchNo != old) {
            ZELMessageBox question(tr("The universal switch no will be changed,the associated message records will "
                                      "be deleted,are you sure?"),
                                   500, 160, 2);
            if (question.exec() != QDialog::Accepted)
                return;
            logsDropped = true;
        }
    }
    const bool existing = m_existing;
    // Holds definition by reference, so it must not outlive this method.
    const auto commit = [&definition, existing, logsDropped] {
        return existing ? updateMessageDefinition(definition, logsDropped) : insertMessageDefinition(definition);
    };
    // A picture file moves into place together with the row naming it: the old file stays until both are done.
    const QString draftFile = draft ? draftPictureName() + QStringLiteral(".png") : QString();
    const QString pictureFile = messagePictureName(m_messageId) + QStringLiteral(".png");
    const QString problem =
        storePictureWithRow(projectFolder(), draftFile, pictureFile, commit, QStringLiteral("message"));
    // m_existing is untouched on a problem, so a repeated Save takes the same insert or update
    // again.
    if (!problem.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(problem);
        return;
    }
    // The row is stored from here on; a further Save must update it, not insert it twice.
    m_existing = true;
    // Told only after the commit, so that no view drops messages that a failed save has kept.
    if (logsDropped)
        emit g_broadcastSocket.signalsRemoveMessage(m_messageId, 3);
    // The draft file has been moved; still naming it, the tile would make the next Save look for a
    // draft again.
    if (draft)
        m_picture->setIconName(messagePictureName(m_messageId));
    const QString manager = pageIdText(PageId::MessageManager);
    emit g_broadcastSocket.signalsPageIdChanged(manager, manager, QString(), QString());
}
