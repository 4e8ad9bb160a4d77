/*
 * Keeps a list of flat buttons and stacks them by index in rows of equal height. Adding and
 * inserting go through createButton(), which sets up the button's look; its place comes from
 * resizeEvent(), which works out row and width. Access by index goes through buttonAt(), whose
 * null result makes the readers return empty values and the setters do nothing.
 */
#include "material/qtmaterialbuttonlist.h"
#include "material/qtmaterialbuttonlist_p.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialstyle.h"

#include <QResizeEvent>

namespace {
// Shared by the buttons' fixed height, sizeHint() and resizeEvent(), which must agree or rows
// would overlap or leave gaps.
const int kRowHeight = 50;
}

QtMaterialButtonListPrivate::QtMaterialButtonListPrivate(QtMaterialButtonList* q)
    : q_ptr(q)
{
}

QtMaterialFlatButton* QtMaterialButtonListPrivate::createButton(const QIcon& icon, const QString& text)
{
    Q_Q(QtMaterialButtonList);
    auto* button = new QtMaterialFlatButton(text, 0, q);
    button->setFont(q->font());
    button->setTextAlignment(Qt::AlignLeft);
    button->setIcon(icon);
    button->setCornerRadius(0);
    button->setHaloVisible(false);
    button->setFixedHeight(kRowHeight);
    button->setOverlayStyle(Material::ColorOverlay);
    button->raise();
    // A child added to a parent already on screen stays hidden until it is shown.
    button->show();
    return button;
}

QtMaterialFlatButton* QtMaterialButtonListPrivate::buttonAt(int index) const
{
    // With 3 buttons, 0 to 2 give a button, while -1 and 3 give null.
    return index >= 0 && index < buttons.size() ? buttons.at(index) : nullptr;
}

QtMaterialButtonList::QtMaterialButtonList(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialButtonListPrivate(this))
{
}

QtMaterialButtonList::~QtMaterialButtonList() = default;

void QtMaterialButtonList::addButton(const QIcon& icon, const QString& text)
{
    Q_D(QtMaterialButtonList);
    d->buttons.append(d->createButton(icon, text));
    // sizeHint() has grown by one row, so the surrounding layout must ask for it again.
    updateGeometry();
}

void QtMaterialButtonList::addButton(const QString& text)
{
    addButton(QIcon(), text);
}

void QtMaterialButtonList::insertButton(int index, const QIcon& icon, const QString& text)
{
    Q_D(QtMaterialButtonList);
    // Checked before createButton(), which would otherwise leave a visible button that is not in
    // the list. An index equal to the size appends.
    if (index < 0 || index > d->buttons.size())
        return;
    d->buttons.insert(index, d->createButton(icon, text));
    updateGeometry();
}

void QtMaterialButtonList::insertButton(int index, const QString& text)
{
    insertButton(index, QIcon(), text);
}

int QtMaterialButtonList::count() const
{
    Q_D(const QtMaterialButtonList);
    return d->buttons.size();
}

QString QtMaterialButtonList::buttonText(int index) const
{
    Q_D(const QtMaterialButtonList);
    QtMaterialFlatButton* button = d->buttonAt(index);
    return button ? button->text() : QString();
}

void QtMaterialButtonList::setButtonText(int index, const QString& text)
{
    Q_D(QtMaterialButtonList);
    if (QtMaterialFlatButton* button = d->buttonAt(index))
        button->setText(text);
}

QIcon QtMaterialButtonList::buttonIcon(int index) const
{
    Q_D(const QtMaterialButtonList);
    QtMaterialFlatButton* button = d->buttonAt(index);
    return button ? button->icon() : QIcon();
}

void QtMaterialButtonList::setButtonIcon(int index, const QIcon& icon)
{
    Q_D(QtMaterialButtonList);
    if (QtMaterialFlatButton* button = d->buttonAt(index))
        button->setIcon(icon);
}

void QtMaterialButtonList::setUseThemeColors(bool value)
{
    Q_D(QtMaterialButtonList);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialButtonList::useThemeColors() const
{
    Q_D(const QtMaterialButtonList);
    return d->useThemeColors;
}

void QtMaterialButtonList::setForegroundColor(const QColor& color)
{
    Q_D(QtMaterialButtonList);
    d->foregroundColor = color;
    // Ends the theme for the background too, though backgroundColor() still falls back to it until
    // a valid colour is set.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialButtonList::foregroundColor() const
{
    Q_D(const QtMaterialButtonList);
    if (d->useThemeColors || !d->foregroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(9);
    return d->foregroundColor;
}

void QtMaterialButtonList::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialButtonList);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialButtonList::backgroundColor() const
{
    Q_D(const QtMaterialButtonList);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->backgroundColor;
}

QSize QtMaterialButtonList::sizeHint() const
{
    Q_D(const QtMaterialButtonList);
    // The width of -1 states no preference; 3 buttons ask for a height of 150.
    return QSize(-1, kRowHeight * d->buttons.size());
}

void QtMaterialButtonList::resizeEvent(QResizeEvent* event)
{
    Q_D(QtMaterialButtonList);
    const int w = event->size().width();
    // Each button spans the full width; the one at index 2 starts at y 100.
    for (int i = 0; i < d->buttons.size(); ++i)
        d->buttons.at(i)->setGeometry(0, kRowHeight * i, w, kRowHeight);
    QWidget::resizeEvent(event);
}
