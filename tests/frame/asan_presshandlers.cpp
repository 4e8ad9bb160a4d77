// The press, release and click handlers of our widgets, compiled with
// AddressSanitizer and UBSan: a handler connected to the widget's signal
// deletes the widget (as a page rebuilt under the modal dialog the handler
// opened does). Nothing of the widget may be touched afterwards, and the event
// comes back accepted, so that Qt does not walk on from the deleted widget to
// its parent.

#include "frame/dynamicwidget.h"
#include "frame/manageritem.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialslider.h"
#include "tiles/lighting_climate/colorpickerctrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace {

// Builds the widget in the parent and connects `remove` to the signal whose handler deletes it;
// gives the point to press (and release) at.
using Build = std::function<QWidget *(QWidget *parent, const std::function<void()> &remove, QPoint *at)>;

template <typename W, typename Signal>
Build build(Signal signal, const std::function<W *(QWidget *)> &make = [](QWidget *parent) { return new W(parent); })
{
    return [signal, make](QWidget *parent, const std::function<void()> &remove, QPoint *at) -> QWidget * {
        W *widget = make(parent);
        widget->setGeometry(10, 10, 300, 60);
        *at = QPoint(150, 30);
        QObject::connect(widget, signal, parent, [remove] { remove(); });
        return widget;
    };
}

// The child of `parent` that holds the widget: the widget itself, or the tile a button of it stands on.
QWidget *tileOf(QWidget *widget, QWidget *parent)
{
    while (widget->parentWidget() != parent)
        widget = widget->parentWidget();
    return widget;
}

ManagerItem *managerTile(QWidget *parent, bool deletable)
{
    return new ManagerItem(ManagerItemLight, 4, QStringLiteral("Desk"), QStringLiteral("light_1"), deletable,
                           Qt::darkBlue, 300, 60, parent);
}

// Delivers a mouse event as the application does; whether it came back accepted. Left
// ignored, Qt walks on from the widget to its parent, reading the widget.
bool send(QWidget *target, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestPressHandlers : public QObject
{
    Q_OBJECT

private slots:
    void deletedByHandler_data()
    {
        QTest::addColumn<Build>("make");
        QTest::addColumn<bool>("onPress");  // the deleting handler runs on the press, else on the release

        QTest::newRow("card") << build<DynamicWidget>(&DynamicWidget::signalsPressed, [](QWidget *parent) {
            return new DynamicWidget(Qt::darkBlue, parent);
        }) << false;
        QTest::newRow("label") << build<QtMaterialLabel>(&QtMaterialLabel::signalsPressed, [](QWidget *parent) {
            return new QtMaterialLabel(QStringLiteral("Refresh"), parent);
        }) << false;
        QTest::newRow("flat button") << build<QtMaterialFlatButton>(&QtMaterialFlatButton::clicked) << false;
        // Not toggled: Qt's own setChecked() still touches the button after it.
        QTest::newRow("check box") << build<QtMaterialCheckBox>(&QtMaterialCheckBox::clicked) << false;
        QTest::newRow("radio button") << build<QtMaterialRadioButton>(&QtMaterialRadioButton::clicked) << false;
        QTest::newRow("icon button, pressed") << build<QtMaterialIconButton>(&QtMaterialIconButton::pressed,
            [](QWidget *parent) { return new QtMaterialIconButton(QIcon(), parent); }) << true;
        QTest::newRow("icon button, clicked") << build<QtMaterialIconButton>(&QtMaterialIconButton::clicked,
            [](QWidget *parent) { return new QtMaterialIconButton(QIcon(), parent); }) << false;
        QTest::newRow("slider, page step") << build<QtMaterialSlider>(&QtMaterialSlider::valueChanged) << true;
        QTest::newRow("slider, to the point") << build<QtMaterialSlider>(&QtMaterialSlider::valueChanged,
            [](QWidget *parent) {
                auto *slider = new QtMaterialSlider(parent);
                slider->setPageStepMode(false);
                return slider;
            }) << true;
        // The edit's handler deletes the tile before the icon's edit is reported.
        QTest::newRow("manager tile") << build<ManagerItem>(&ManagerItem::signalsEdit, [](QWidget *parent) {
            return managerTile(parent, false);
        }) << false;
        // The close button's handler deletes the whole tile, the button with it.
        QTest::newRow("manager tile, close button")
            << Build([](QWidget *parent, const std::function<void()> &remove, QPoint *at) -> QWidget * {
                   ManagerItem *tile = managerTile(parent, true);
                   tile->setGeometry(10, 10, 300, 60);
                   QObject::connect(tile, &ManagerItem::signalsDelete, parent, [remove] { remove(); });
                   auto *close = tile->findChild<QtMaterialIconButton *>(QStringLiteral("delete"));
                   *at = close->rect().center();
                   return close;
               }) << false;
        const auto picker = [](QWidget *parent, const std::function<void()> &remove, QPoint *at, bool disc) {
            auto *widget = new ColorPickerCtrl(parent);
            widget->setGeometry(10, 10, 300, 300);
            *at = disc ? widget->discSquare().center().toPoint() : widget->markerCenter().toPoint();
            if (disc)
                QObject::connect(widget, &ColorPickerCtrl::colorSelected, parent, [remove] { remove(); });
            else
                QObject::connect(widget, &ColorPickerCtrl::colorChanged, parent, [remove] { remove(); });
            return static_cast<QWidget *>(widget);
        };
        QTest::newRow("colour picker, disc") << Build([picker](QWidget *p, const std::function<void()> &r, QPoint *at) {
            return picker(p, r, at, true);
        }) << true;
        // The marker taken on the ring tells its colour at once.
        QTest::newRow("colour picker, ring") << Build([picker](QWidget *p, const std::function<void()> &r, QPoint *at) {
            return picker(p, r, at, false);
        }) << true;
    }
    // The handler deletes the widget (or the tile it stands on): the sanitizers see no touch of it
    // afterwards, and the event that deleted it comes back accepted.
    void deletedByHandler()
    {
        QFETCH(Build, make);
        QFETCH(bool, onPress);
        QWidget parent;
        parent.resize(400, 400);
        QPointer<QWidget> widget;
        QPoint at;
        widget = make(&parent, [&widget, &parent] { delete tileOf(widget, &parent); }, &at);
        QVERIFY(widget);

        const bool pressAccepted = send(widget, QEvent::MouseButtonPress, at);
        if (onPress) {
            QVERIFY(!widget);
            QVERIFY(pressAccepted);
            return;
        }
        QVERIFY(widget);
        const bool releaseAccepted = send(widget, QEvent::MouseButtonRelease, at);
        QVERIFY(!widget);
        QVERIFY(releaseAccepted);
    }
};

QTEST_MAIN(TestPressHandlers)
#include "asan_presshandlers.moc"
