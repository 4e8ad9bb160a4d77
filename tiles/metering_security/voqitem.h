#pragma once

#include "core/voqrecord.h"
#include "tiles/common/pollingtile.h"

// The tile of one VOQ point: its name, picture and current value or state. A
// refresh sends the one read of the point's kind until a reading arrives;
// every reading is painted and logged. It sends no commands.
class VOQItem : public PollingTile
{
    Q_OBJECT

public:
    explicit VOQItem(VoqRecord record, QWidget *parent = nullptr);

    VoqRecord record() const { return m_record; }
    bool dataReceived() const { return finished(); }
    QString valueText() const { return m_valueText; }
    // The value of a raw reading as the tile shows it.
    QString textOf(int raw) const;
    QString statusSentence() const;

protected:
    void sendRead() override;
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;

    void paintEvent(QPaintEvent *event) override;

private:
    // The kinds that show the record's unit beside the value.
    bool showsUnit() const;
    void writeStatusLog();

    VoqRecord m_record;
    QString m_valueText;
};
