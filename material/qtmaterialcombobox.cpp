#include "material/qtmaterialcombobox.h"
#include "material/elidedcaption.h"
#include "material/elidingitemdelegate.h"
#include "material/elidinglineedit.h"
#include "material/nuldroppingvalidator.h"
#include "material/qtmaterialstyle.h"

#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// The widest and the narrowest a box asks for, in average characters: its layout gives it
// its entries' width up to the first, and may squeeze it to the second.
constexpr int kWidestChars = 30;
constexpr int kNarrowestChars = 6;

} // namespace

QtMaterialComboBox::QtMaterialComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setStyleSheet(QStringLiteral(
        "QComboBox{background-color: #263440;border: 1px solid #ffffff;height:30px;"
        "border-radius: 5px;color: white;outline:none;}"
        "QComboBox:hover{background-color: #557FA3;}"
        "QComboBox QAbstractScrollArea QScrollBar:vertical {width: 10px;background-color: #263440;}"
        "QComboBox QAbstractItemView{background-color: #263440;selection-background-color: #557FA3;"
        "border: 1px solid #ffffff;border-radius: 5px;color: #ffffff;outline:none;}"
        "QComboBox QAbstractItemView::item{background-color: #1F2933;color: #ffffff;height: 30px;"
        "border-radius: 5px;outline:none;}"
        "QComboBox QAbstractItemView::item:selected{background-color: #557FA3;color:#ffffff;}"
        "QComboBox QAbstractItemView::item:hover{background-color: #557FA3;color:#ffffff;}"));

    const QFont& font = QtMaterialStyle::instance().themeFont(m_fontSlot);
    setFont(font);

    auto* edit = new ElidingLineEdit;
    edit->setFont(font);
    edit->setValidator(new NulDroppingValidator(edit));
    setLineEdit(edit);

    auto* list = new QListView;
    list->setFont(font);
    // Rows are cut to the list's width, never scrolled sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(list);
    setItemDelegate(new ElidingItemDelegate(list));

    // A picked entry shows from its start, in the editor too, not scrolled to its end.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (lineEdit())
            lineEdit()->setCursorPosition(0);
    });

    const auto remeasure = [this] { m_widest = -1; };
    connect(model(), &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(model(), &QAbstractItemModel::dataChanged, this, remeasure);
    connect(model(), &QAbstractItemModel::modelReset, this, remeasure);
}

void QtMaterialComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_widest = -1;
    QComboBox::changeEvent(event);
}

void QtMaterialComboBox::setFontStyle(int slot)
{
    m_fontSlot = slot;
    setFont(QtMaterialStyle::instance().themeFont(slot));
}

void QtMaterialComboBox::addPlaceItem(const QStringList& names, const QVariant& userData)
{
    addItem(placeCaption(names), userData);
    setItemData(count() - 1, names, ElidingItemDelegate::PlaceNamesRole);
}

int QtMaterialComboBox::widthForText(int textWidth) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label is drawn a pixel inside the edit field on either side.
    const QSize contents(textWidth + 2, fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width();
}

int QtMaterialComboBox::widestText() const
{
    if (m_widest < 0) {
        const QFontMetrics metrics = fontMetrics();
        m_widest = metrics.horizontalAdvance(placeholderText());
        for (int i = 0; i < count(); ++i)
            m_widest = std::max(m_widest, metrics.horizontalAdvance(itemText(i)));
    }
    return m_widest;
}

QSize QtMaterialComboBox::sizeHint() const
{
    // Qt's hint is its longest entry: a long name of the user's would widen its page past the
    // screen. Its hint is also a few pixels short of the field the style sheet leaves the text.
    QSize hint = QComboBox::sizeHint();
    const int longest = kWidestChars * fontMetrics().averageCharWidth();
    hint.setWidth(std::min(std::max(hint.width(), widthForText(widestText())), widthForText(longest)));
    return hint;
}

QSize QtMaterialComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    const int narrowest = kNarrowestChars * fontMetrics().averageCharWidth();
    hint.setWidth(std::min(std::max(hint.width(), widthForText(widestText())), widthForText(narrowest)));
    return hint;
}

void QtMaterialComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (!popup || popup == window())
        return;
    QScreen* screen = popup->screen();
    if (!screen)
        return;
    // Wide enough for the longest entry, as far as the screen allows; the rows cut the rest.
    const QRect room = screen->availableGeometry();
    const int frame = popup->width() - view()->viewport()->width();
    const int wanted = std::min(room.width(), view()->sizeHintForColumn(0) + frame);
    if (wanted <= popup->width())
        return;
    QRect geometry = popup->geometry();
    geometry.setWidth(wanted);
    if (geometry.right() > room.right())
        geometry.moveRight(room.right());
    if (geometry.left() < room.left())
        geometry.moveLeft(room.left());
    popup->setGeometry(geometry);
}

QString QtMaterialComboBox::shownText() const
{
    if (auto* edit = qobject_cast<ElidingLineEdit*>(lineEdit()))
        return edit->shownText();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    // The label is drawn a pixel inside the field on either side.
    const int width = field.width() - 2;
    const QString text = currentIndex() < 0 && !placeholderText().isEmpty() ? placeholderText() : currentText();
    return elidedTextOrPlace(text, currentData(ElidingItemDelegate::PlaceNamesRole).toStringList(), fontMetrics(),
                             width);
}

void QtMaterialComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    // An editable box shows its editor instead.
    if (!isEditable())
        option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
