#pragma once

#include "core/securitylogrecord.h"

#include <QList>
#include <QWidget>

// The lines of a security panel's log as one block of stacked bands, 40
// pixels a line, each line's text in its own colour. Draws only the colour
// and the line text of each record.
class SecurityLogItem : public QWidget
{
    Q_OBJECT

public:
    explicit SecurityLogItem(const QList<SecurityLogRecord> &lines, QWidget *parent = nullptr);

    int lineCount() const { return m_lines.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<SecurityLogRecord> m_lines;
};
