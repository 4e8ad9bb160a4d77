#pragma once

#include "core/lightcommands.h"
#include "core/lightrecord.h"
#include "tiles/common/pollingtile.h"

#include <QTimer>

class ColorLabel;
class LightSliderCtrl;
class QGridLayout;
class QtMaterialIconButton;
class QtMaterialLabel;

// The tile of one light: its name and picture and, by the light's kind, a
// brightness slider, a colour swatch, colour-temperature slider or scene
// buttons. It polls the device for its model and firmware and its level,
// sends the user's changes, stores every reported level in tbl_light and logs
// a status sentence. A press on the tile switches the light; a press on the
// swatch of a colour light opens the colour dialog.
class LightItem : public PollingTile
{
    Q_OBJECT

public:
    LightItem(LightRecord record, bool inOverlay, QWidget *parent = nullptr);

    // The light with its levels as last reported or set.
    LightRecord record() const { return m_record; }
    // Switches off (0 or below) or on (the level before the last switch-off,
    // else 100); scene and plain lights take the level as it is.
    void setLevel(int level);

    // The offline icon and text are made the first time the light goes offline;
    // null until then.
    QtMaterialLabel *offlineIcon() const { return m_offlineIcon; }
    QtMaterialLabel *offlineText() const { return m_offlineText; }
    QtMaterialLabel *nameLabel() const { return m_name; }
    QtMaterialLabel *lightIcon() const { return m_icon; }
    QString iconPath() const;
    // The picture of the light's on or off icon, by its levels.
    static QString iconPathOf(const LightRecord &light);
    LightSliderCtrl *brightnessSlider() const { return m_brightnessSlider; }
    LightSliderCtrl *temperatureSlider() const { return m_temperatureSlider; }
    ColorLabel *swatch() const { return m_swatch; }
    QtMaterialIconButton *sceneDownButton() const { return m_sceneDown; }
    QtMaterialIconButton *sceneUpButton() const { return m_sceneUp; }

public slots:
    void updateStatus();
    void slotsLightStatus(int brightness);
    void valueChanged(int value);
    void pushButtonSceneReduce_clicked();
    void pushButtonSceneAdd_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void sendRead() override;
    QVector<quint16> replySources() const override;
    void sendCommand() override;
    QList<VersionSource> versionSources() const override;
    void takeVersion(int slot, const DeviceVersion &version) override;
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    void showOfflineMarks() override;
    void hideOfflineMarks() override;
    QString deviceName() const override;

private:
    bool isOn() const;
    bool isMultiChannel() const { return m_record.light_type == LightTypeMultiChannel; }
    // Slots 0..2 of a multi-channel light always, slot 3 with a full address.
    bool slotInUse(int slot) const;
    bool slotFrom(int slot, const BusReply &reply) const;
    // The first slot of a multi-channel light not yet answered, or -1.
    int nextUnanswered() const;
    // The level read or level command of the first unanswered channel.
    void sendChannelStep(bool command);
    // The decoded replies of a light on one device (slot 0).
    void takeScene(const SceneState &scene);
    void takeLevel(const LightLevelState &level);
    void takeChannelStatus(int level);
    void takeColor(const ColorLightState &color);
    // A level or status reply to a multi-channel light, whose slots may share a device.
    void takeMultiChannelReply(const BusReply &reply);
    void completeMultiChannel(bool command);
    // The level reported: stored, shown and logged.
    void levelReported();
    void writeStatusLog();
    QString statusSentence() const;
    bool pressOnSwatch(const QPoint &tilePosition) const;
    void openColorDialog();
    void buildControls();

    LightRecord m_record;
    quint8 m_answered = 0;
    bool m_ready = false;
    QTimer m_drawTimer;
    // The picture the icon shows and the state the card was last redrawn for: a
    // reported level redraws only what it changes (a burst reports hundreds a
    // second). Kept when the redraw is asked for, not when a paint covers the
    // card: a tile cut by a scrolled view or covered in part never gets one.
    QString m_shownIcon;
    bool m_cardOn = false;

    QGridLayout *m_offlineRow = nullptr;
    QtMaterialLabel *m_offlineIcon = nullptr;
    QtMaterialLabel *m_offlineText = nullptr;
    QtMaterialLabel *m_name = nullptr;
    QtMaterialLabel *m_icon = nullptr;
    LightSliderCtrl *m_brightnessSlider = nullptr;
    LightSliderCtrl *m_temperatureSlider = nullptr;
    ColorLabel *m_swatch = nullptr;
    QtMaterialIconButton *m_sceneDown = nullptr;
    QtMaterialIconButton *m_sceneUp = nullptr;
    QGridLayout *m_controls = nullptr;
};
