/*
 * Edits the application's own bus address, the lock password and the log retention behind a lock.
 * Each visible entry loads the fields from the globals and locks the page; a press on a locked
 * control is caught by the event filter, which runs the unlock dialog and then enables all the
 * controls together. Saving checks the form, updates globals and settings, and only then sends the
 * signals that reopen the link and return to the settings page, so that whoever reacts to them
 * finds the new values.
 */
#include "settings/system/pagesettingchangedeviceaddress.h"

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/pageids.h"
#include "frame/unlockdlg.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "frame/digitfield.h"
#include "storage/databasestartup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>

namespace {

const char *const kGroup = QT_TRANSLATE_NOOP("PageSettingChangeDeviceAddress", "address");

QString text(const char *source)
{
    return QCoreApplication::translate("PageSettingChangeDeviceAddress", source);
}

// Takes the key as untranslated source text; callers mark it with QT_TRANSLATE_NOOP where they
// pass it.
void store(const char *key, const QString &value)
{
    setIniValue(text(kGroup), text(key), value);
}

} // namespace

PageSettingChangeDeviceAddress::PageSettingChangeDeviceAddress(const QString &id, const QString &name,
                                                               QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_subnet = new QtMaterialLineEdit(this);
    makeDigitField(m_subnet, kLargestBusAddress);
    m_device = new QtMaterialLineEdit(this);
    makeDigitField(m_device, kLargestBusAddress);
    m_lockPassword = new QtMaterialLineEdit(this);
    m_lockPassword->setEchoMode(QLineEdit::Password);
    m_lockPassword->setPlaceholderText(tr("Leave empty to keep the current password"));
    m_retainDays = new QtMaterialLineEdit(this);
    // The limit of 365 is given again where Save reads the field, and the two have to agree.
    makeDigitField(m_retainDays, 365);
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);

    // Save obeys the lock as the fields do: a locked page writes nothing.
    m_fields = {m_subnet, m_device, m_lockPassword, m_retainDays, m_save};
    // A filter sees a press before the widget does, so it also works for disabled controls, which
    // would drop the press themselves.
    for (QWidget *field : qAsConst(m_fields))
        field->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 4, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID:"), this), 1, 0);
    grid->addWidget(m_subnet, 1, 1);
    grid->addWidget(new QtMaterialLabel(tr("Device ID:"), this), 1, 2);
    grid->addWidget(m_device, 1, 3);
    grid->addWidget(new QtMaterialLabel(tr("Lock Password:"), this), 2, 0);
    grid->addWidget(m_lockPassword, 2, 1, 1, 3);
    grid->addWidget(new QtMaterialLabel(tr("Record Retain Days:"), this), 3, 0);
    grid->addWidget(m_retainDays, 3, 1, 1, 3);
    grid->setRowStretch(4, 1);
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingChangeDeviceAddress::slotsPageEnter);
    connect(m_save, &QtMaterialFlatButton::clicked, this, &PageSettingChangeDeviceAddress::pushButtonSave_clicked);
    setLocked(true);
}

// Keeps the flag and the enabled state in step: the filter and Save go by m_unlocked, the user by
// what is greyed out.
void PageSettingChangeDeviceAddress::setLocked(bool locked)
{
    m_unlocked = !locked;
    for (QWidget *field : qAsConst(m_fields))
        field->setEnabled(!locked);
}

void PageSettingChangeDeviceAddress::slotsPageEnter()
{
    if (!isVisible())
        return;
    // Loading from the globals drops edits that were left unsaved at the last visit.
    m_subnet->setText(g_subId);
    m_device->setText(g_devId);
    // Only a hash of the password is kept; it is never shown.
    m_lockPassword->clear();
    m_retainDays->setText(g_retainDays);
    setLocked(true);
}

// After an unlock the same press goes on to the field, which is enabled by then. If the dialog was
// declined, the field is still disabled and ignores it.
bool PageSettingChangeDeviceAddress::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!isPress(event) || m_unlocked || !m_fields.contains(control))
        return MyDialog::eventFilter(watched, event);
    // The fields are our children: gone with us.
    const bool outlived = outlivesHandlers(watched, event, [this] {
        UnlockDlg dialog;
        if (dialog.exec() == QDialog::Accepted)
            setLocked(false);
    });
    // Save acts only on a press after the unlock.
    return !outlived || control == m_save;
}

void PageSettingChangeDeviceAddress::pushButtonSave_clicked()
{
    if (!m_unlocked)
        return;
    // The checks come before the first write, so an incomplete form changes nothing. The password
    // is left out, because empty is a valid answer there.
    if (m_subnet->text().isEmpty() || m_device->text().isEmpty() || m_retainDays->text().isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content"));
        return;
    }
    // Zero days become 7. The field itself is changed because g_retainDays is taken from its text
    // further down.
    if (digitFieldValue(m_retainDays, 365) == 0)
        m_retainDays->setText(tr("7"));

    g_subId = m_subnet->text();
    store(QT_TRANSLATE_NOOP("PageSettingChangeDeviceAddress", "subId"), g_subId);
    g_devId = m_device->text();
    store(QT_TRANSLATE_NOOP("PageSettingChangeDeviceAddress", "devId"), g_devId);
    // quint8 keeps only the low 8 bits, so 300 would become 44; the limit of the two digit fields
    // has to stay within 255.
    g_broadcastSocket.setLocalAddress(quint8(g_subId.toInt()), quint8(g_devId.toInt()));
    if (!m_lockPassword->text().isEmpty())
        storeLockPassword(m_lockPassword->text());
    g_retainDays = m_retainDays->text();
    store(QT_TRANSLATE_NOOP("PageSettingChangeDeviceAddress", "retain_days"), g_retainDays);
    // Only the time is passed, not the number of days, so the new retention must be in place
    // before this call.
    purgeLogs(QDateTime::currentDateTime());

    emit g_broadcastSocket.signalsInformation(tr("Change successfully"));
    // The link is reported down first and then opened again; the socket already has the new
    // address.
    emit g_broadcastSocket.signalsNetworkStateChanged(false);
    emit g_broadcastSocket.signalsNetworkOpen();
    const QString setting = pageIdText(PageId::Setting);
    emit g_broadcastSocket.signalsPageIdChanged(setting, setting, QString(), QString());
}
