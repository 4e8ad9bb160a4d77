#pragma once

#include "core/moodrecord.h"

#include <QWidget>

// The tile of one mood: its picture over the whole 500 x 320 tile with its
// name at the left. A press of any button runs the mood (MoodReplay); the
// press still reaches the tile. It polls nothing and keeps only its record.
class MoodItem : public QWidget
{
    Q_OBJECT

public:
    explicit MoodItem(MoodRecord record, QWidget *parent = nullptr);

    const MoodRecord &record() const { return m_record; }
    // The picture drawn: a project file for a "photo" name (empty when the
    // file is missing), else the embedded mood picture of that name.
    QString picturePath() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const MoodRecord m_record;
};
