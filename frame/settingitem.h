#pragma once

#include "frame/dynamicwidget.h"

#include <QString>

// The square menu tile of the Home page and the settings menu: a picture with
// a caption below it; a press opens the page whose id is the caption.
class SettingItem : public DynamicWidget
{
    Q_OBJECT

public:
    SettingItem(const QString &name, const QString &iconPath, int iconWidth, int iconHeight, int width,
                int height, QWidget *parent = nullptr);

    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsPressed();

private:
    QString m_name;
    QString m_iconPath;
    int m_iconWidth;
    int m_iconHeight;
};
