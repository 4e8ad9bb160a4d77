#pragma once

#include <QComboBox>
#include <QStringList>

// A combo box in the application's dark look, with a dark pop-up list.
// Editable when built; screens that want a plain drop-down turn that off.
// However long its entries (names of the user's), it asks its layout for no more than a
// modest width and shows its entry cut with an ellipsis; its list may be wider than the
// box, up to the screen, and cuts its rows the same way.
class QtMaterialComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtMaterialComboBox(QWidget* parent = nullptr);

    void setFontStyle(int slot);
    int fontStyle() const { return m_fontSlot; }

    // An entry naming a room by its region, floor and room names ("region-floor-room"),
    // cut from the region and the floor first.
    void addPlaceItem(const QStringList& names, const QVariant& userData = QVariant());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    // What the closed box shows now, in its editor when it is editable.
    QString shownText() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The box's width for a text of that many pixels.
    int widthForText(int textWidth) const;
    // The widest entry's text (or hint), in pixels.
    int widestText() const;

    int m_fontSlot = 8;
    // widestText measured once per change of the entries or the font; -1 until then.
    mutable int m_widest = -1;
};
