#pragma once

#include "core/securityrecord.h"
#include "tiles/common/pollingtile.h"

#include <QColor>
#include <QList>
#include <QPointer>

class SecurityMenuBarItem;
class SecurityModeItem;

// The tile of a room's security module: one area of a security panel. It
// reads the area's mode (no model and firmware read first) and marks it among
// the four mode pictures, and sends the user's mode changes: the panic at
// once, any other mode only after the security unlock dialog. When the room's
// security password was typed there, the tile sends the mode as asked and,
// once the panel confirms it, raises a silent panic on the area with no sign
// on the screen or in the event log. A tile of a room without a tbl_security
// row sends nothing and refuses every request.
class SecurityItem : public PollingTile
{
    Q_OBJECT

public:
    SecurityItem(SecurityRecord record, const QColor &background, QWidget *parent = nullptr);

    SecurityRecord record() const { return m_record; }
    QColor backgroundColor() const { return m_background; }
    // The mode reported by the panel or being set; meaningful once hasMode().
    int mode() const { return m_mode; }
    bool hasMode() const { return m_hasMode; }
    bool duress() const { return m_duress; }

    SecurityMenuBarItem *menuBar() const { return m_menuBar; }
    QList<SecurityModeItem *> modeItems() const { return m_modeItems; }

    // Marks the picture of the mode (Disarm for every mode but 1, 2 and 3);
    // none while no mode is known.
    void updateStatus();
    // "mode is ..." into the event log.
    void writeStatusLog();

public slots:
    // The user's request: 1, 2, 3 or 6 from the pictures, 4 from the panic hold.
    void slotsModeChanged(int mode);
    // The panic page's slider reached its end for a room.
    void slotsPageBack(int room_id);

protected:
    void paintEvent(QPaintEvent *event) override;

    void sendRead() override;
    void sendCommand() override;
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    void showOfflineMarks() override;
    QString deviceName() const override;

private:
    bool hasSecurityInfo() const;
    // The mode goes out at once and is resent until the panel answers.
    void startSetting(int mode);
    void takeMode(int mode);

    SecurityRecord m_record;
    QColor m_background;
    int m_mode = 0;
    bool m_hasMode = false;
    // The last mode the panel reported (or the one shown for it); -1 while none.
    int m_reportedMode = -1;
    bool m_modeConfirmed = false;
    bool m_duress = false;
    bool m_setting = false;
    SecurityMenuBarItem *m_menuBar = nullptr;
    QList<SecurityModeItem *> m_modeItems;

    // The tile that raised the last panic answers the panic page's slide.
    static QPointer<SecurityItem> s_panicTile;
};
