#pragma once

#include "material/qtmaterialflatbutton.h"

class QtMaterialTabs;

// One tab of a tab bar: a filled flat button that draws its picture above
// its caption and marks itself when it is the current tab.
class QtMaterialTab : public QtMaterialFlatButton
{
    Q_OBJECT

public:
    explicit QtMaterialTab(QtMaterialTabs* parent);
    ~QtMaterialTab() override;

    void setActive(bool state);
    bool isActive() const { return m_active; }

    void setImagePath(const QString& path);
    QString imagePath() const { return m_imagePath; }
    bool hasImagePath() const { return m_hasImagePath; }

    QSize sizeHint() const override;

protected:
    void drawForeground(QPainter* painter) override;

private:
    Q_DISABLE_COPY(QtMaterialTab)

    QtMaterialTabs* const m_tabs;
    bool m_active;
    QString m_imagePath;
    bool m_hasImagePath;
};
