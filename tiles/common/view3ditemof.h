#pragma once

#include "frame/tilegrid.h"
#include "tiles/common/view3diconentry.h"
#include "tiles/common/view3ditem.h"

#include <QList>

// The entries of an overlay whose devices have records of one type and tiles
// of one class, built as Tile(record, true, overlay).
template <class Record, class Tile>
class View3DItemOf : public View3DItem
{
public:
    using Entry = View3DIconEntry<Record, Tile>;

    int entryCount() const override { return m_entries.size(); }
    QPoint iconPosition(int index) const override { return {m_entries.at(index).x, m_entries.at(index).y}; }
    PollingTile *entryTile(int index) const override { return m_entries.at(index).tile; }
    const Entry &entry(int index) const { return m_entries.at(index); }

protected:
    using View3DItem::View3DItem;

    // A device's entry with its tile, created hidden.
    void addEntry(const QPoint &position, const Record &record)
    {
        Entry entry;
        entry.x = position.x();
        entry.y = position.y();
        entry.record = record;
        entry.tile = new Tile(record, true, this);
        entry.tile->hide();
        m_entries.append(entry);
    }

    void discardEntries() override
    {
        for (const Entry &entry : qAsConst(m_entries))
            discardTile(entry.tile);
        m_entries.clear();
    }

    void copyRecord(int index) override { m_entries[index].record = m_entries.at(index).tile->record(); }

private:
    QList<Entry> m_entries;
};
