/*
 * Matches typed text against a list of strings and shows the hits as buttons under the field.
 * Typing emits textEdited, which runs updateResults(): it filters, brings the button column to the
 * number of hits, sizes the menu and signals the state machine to open or close it. event() keeps
 * the menu below the field, while eventFilter() makes the frame follow the menu and turns a press
 * on a button into the field's text and itemSelected(). The parent may destroy menu and frame
 * first, hence the null checks on their QPointers.
 */
#include "material/qtmaterialautocomplete.h"
#include "material/pressevent.h"
#include "material/qtmaterialautocomplete_p.h"
#include "material/qtmaterialautocompletestatemachine.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialstyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

QtMaterialAutoCompletePrivate::QtMaterialAutoCompletePrivate(QtMaterialAutoComplete* q)
    : QtMaterialTextFieldPrivate(q)
{
}

QtMaterialAutoCompletePrivate::~QtMaterialAutoCompletePrivate() = default;

void QtMaterialAutoCompletePrivate::init()
{
    Q_Q(QtMaterialAutoComplete);

    menu = new QWidget;
    frame = new QWidget;
    menuStateMachine = new QtMaterialAutoCompleteStateMachine(menu);
    menuLayout = new QVBoxLayout;
    maxWidth = 0;

    // Siblings rather than children, since a child would be clipped to the field's own rectangle.
    // A field without a parent passes both on at its ParentChange in event().
    menu->setParent(q->parentWidget());
    frame->setParent(q->parentWidget());
    menu->installEventFilter(q);
    frame->installEventFilter(q);

    // The shadow needs a widget of its own: a widget holds one graphics effect, and the state
    // machine uses the menu's for opacity.
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(11);
    effect->setColor(QColor(0, 0, 0, 50));
    effect->setOffset(0, 3);
    frame->setGraphicsEffect(effect);
    frame->setVisible(false);

    menu->setLayout(menuLayout);
    menu->setVisible(false);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);

    // textEdited comes from the user's typing and not from setText(), so choosing a result starts
    // no new search.
    QObject::connect(q, &QLineEdit::textEdited, q, &QtMaterialAutoComplete::updateResults);

    menuStateMachine->start();
}

QtMaterialAutoComplete::QtMaterialAutoComplete(QWidget* parent)
    : QtMaterialTextField(*new QtMaterialAutoCompletePrivate(this), parent)
{
    Q_D(QtMaterialAutoComplete);
    d->init();
}

QtMaterialAutoComplete::~QtMaterialAutoComplete()
{
    Q_D(QtMaterialAutoComplete);
    // The menu and its frame live in the parent; nothing may outlive the
    // field that they filter through.
    delete d->menu.data();
    delete d->frame.data();
}

void QtMaterialAutoComplete::setDataSource(const QStringList& data)
{
    Q_D(QtMaterialAutoComplete);
    // This skips a list that shares its storage with the current one; an equal list with its own
    // storage is still assigned. Results already shown stay until the next edit.
    if (d->dataSource.isSharedWith(data))
        return;
    d->dataSource = data;
    update();
}

QStringList QtMaterialAutoComplete::dataSource() const
{
    Q_D(const QtMaterialAutoComplete);
    return d->dataSource;
}

QWidget* QtMaterialAutoComplete::menu() const
{
    Q_D(const QtMaterialAutoComplete);
    return d->menu;
}

void QtMaterialAutoComplete::updateResults(QString text)
{
    Q_D(QtMaterialAutoComplete);
    if (!d->menu)
        return;

    QStringList results;
    const QString trimmed = text.trimmed();
    // Blank input leaves no results, which closes the menu; an empty needle would match every
    // entry.
    if (!trimmed.isEmpty()) {
        const QString needle = trimmed.toLower();
        for (const QString& entry : qAsConst(d->dataSource))
            if (entry.toLower().indexOf(needle) != -1)
                results.append(entry);
    }

    const QFont font(QtMaterialStyle::instance().themeFont(8));
    // Buttons are reused: with 3 in the column and 5 results diff is 2 and two are added; with 2
    // results diff is -1 and one goes.
    const int diff = results.size() - d->menuLayout->count();
    if (diff > 0) {
        for (int i = 0; i < diff; ++i) {
            auto* button = new QtMaterialFlatButton;
            button->setFont(font);
            button->setTextAlignment(Qt::AlignLeft);
            button->setCornerRadius(0);
            button->setHaloVisible(false);
            button->setFixedHeight(50);
            button->setOverlayStyle(Material::ColorOverlay);
            d->menuLayout->addWidget(button);
            button->installEventFilter(this);
        }
    } else {
        // Surplus buttons go from the top of the column.
        for (int i = 0; i < -diff; ++i) {
            QLayoutItem* item = d->menuLayout->takeAt(0);
            if (!item)
                break;
            // takeAt() only detaches the item, so both the button and its item are deleted here.
            delete item->widget();
            delete item;
        }
    }

    const QFontMetrics metrics(font);
    d->maxWidth = 0;
    // Column and results now have the same length, so itemAt(i) exists for each i.
    for (int i = 0; i < results.size(); ++i) {
        if (auto* button = qobject_cast<QAbstractButton*>(d->menuLayout->itemAt(i)->widget()))
            button->setText(results.at(i));
        d->maxWidth = qMax(d->maxWidth, metrics.boundingRect(results.at(i)).width());
    }

    if (results.isEmpty())
        emit d->menuStateMachine->shouldClose();
    else
        emit d->menuStateMachine->shouldOpen();

    // 50 matches the fixed button height, so 3 results give 150. The width is at least the
    // field's: a 200 pixel field with a 190 pixel text gives 214.
    d->menu->setFixedHeight(50 * results.size());
    d->menu->setFixedWidth(qMax(width(), d->maxWidth + 24));
    d->menu->update();
}

bool QtMaterialAutoComplete::event(QEvent* event)
{
    Q_D(QtMaterialAutoComplete);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The menu shares the field's parent, so x() and y() hold for it too. A field at y 20 and
        // 40 high puts the menu at 66.
        if (d->menu)
            d->menu->move(x(), y() + height() + 6);
        break;
    case QEvent::ParentChange:
        if (QWidget* parent = parentWidget()) {
            if (d->menu)
                d->menu->setParent(parent);
            if (d->frame)
                d->frame->setParent(parent);
        }
        break;
    default:
        break;
    }
    return QtMaterialTextField::event(event);
}

bool QtMaterialAutoComplete::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialAutoComplete);

    if (watched == d->frame) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(d->frame);
            painter.fillRect(d->frame->rect(), Qt::white);
        }
    } else if (watched == d->menu) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (d->frame)
                d->frame->setGeometry(d->menu->geometry());
            break;
        case QEvent::Show:
            // Both above the field's other siblings, the menu over its frame.
            if (d->frame) {
                d->frame->show();
                d->frame->raise();
            }
            d->menu->raise();
            break;
        case QEvent::Hide:
            if (d->frame)
                d->frame->hide();
            break;
        default:
            break;
        }
    } else if (isPress(event)) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            emit d->menuStateMachine->shouldFade();
            const QString text = button->text();
            setText(text);
            emit itemSelected(text);
        }
    }
    return QtMaterialTextField::eventFilter(watched, event);
}
