#include "material/qtmaterialautocomplete.h"
#include "material/qtmaterialautocompletestatemachine.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtextfield.h"
#include "material/qtmaterialtextfieldlabel.h"
#include "material/qtmaterialtextfieldstatemachine.h"
#include "materialtest.h"

#include <QLayout>
#include <QSignalSpy>
#include <QState>
#include <QtTest>

namespace {

QColor slot(int n)
{
    return QtMaterialStyle::instance().themeColor(n);
}

QtMaterialTextFieldStateMachine* machineOf(QtMaterialTextField* field)
{
    return field->findChild<QtMaterialTextFieldStateMachine*>();
}

QtMaterialTextFieldLabel* labelOf(QtMaterialTextField* field)
{
    return field->findChild<QtMaterialTextFieldLabel*>();
}

void sendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
}

QStringList buttonTexts(QWidget* menu)
{
    QStringList texts;
    QLayout* layout = menu->layout();
    for (int i = 0; i < layout->count(); ++i)
        texts << static_cast<QAbstractButton*>(layout->itemAt(i)->widget())->text();
    return texts;
}

// Lets the machines take the steps the last signals asked for, then ends their animations.
void settle(QObject* root)
{
    QCoreApplication::processEvents();
    finishAnimations(root);
}

QtMaterialAutoCompleteStateMachine* menuMachineOf(QtMaterialAutoComplete* field)
{
    return field->menu()->findChild<QtMaterialAutoCompleteStateMachine*>();
}

// A field in a 600 x 400 parent, with a data source.
struct Completion
{
    QWidget parent;
    QtMaterialAutoComplete* field;

    explicit Completion(const QStringList& data)
    {
        parent.resize(600, 400);
        field = new QtMaterialAutoComplete(&parent);
        field->setGeometry(20, 30, 200, 40);
        field->setDataSource(data);
        parent.show();
        // The menu's machine runs from the event loop's next pass.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestMaterialTextField : public QObject
{
    Q_OBJECT

private slots:
    // An empty field taking the focus: the label glides up to (0, 10), halves and takes the ink
    // colour, and the ink bar's progress runs to 1; losing it with text keeps the label up.
    void focusWithAndWithoutText()
    {
        QtMaterialTextField field;
        field.resize(300, 60);
        field.setLabelText(QStringLiteral("Name"));
        QCOMPARE(field.contentsMargins(), QMargins(0, 23, 0, 0));
        QtMaterialTextFieldLabel* label = labelOf(&field);
        QtMaterialTextFieldStateMachine* machine = machineOf(&field);
        QVERIFY(label && machine);
        QCOMPARE(label->offset(), QPointF(0, 26));
        QCOMPARE(label->geometry(), field.rect());

        sendFocus(&field, QEvent::FocusIn);
        QVERIFY(machine->configuration().contains(machine->focusedState()));
        QCOMPARE(label->scale(), 0.5);
        finishAnimations(&field);
        QCOMPARE(label->offset(), QPointF(0, 10));
        QCOMPARE(label->color(), field.inkColor());
        QCOMPARE(machine->progress(), 1.0);

        field.setText(QStringLiteral("Kitchen"));
        sendFocus(&field, QEvent::FocusOut);
        finishAnimations(&field);
        QVERIFY(machine->configuration().contains(machine->normalState()));
        QCOMPARE(label->offset(), QPointF(0, 10));
        QCOMPARE(label->scale(), 1.0);
        QCOMPARE(label->color(), field.labelColor());
        QCOMPARE(machine->progress(), 0.0);
    }

    // The label covers the whole field, yet a click on it still lands in the field beneath.
    void labelLetsClicksThrough()
    {
        QtMaterialTextField field;
        field.resize(240, 56);
        field.setLabelText(QStringLiteral("Name"));
        field.show();
        QVERIFY(labelOf(&field)->isVisible());
        QCOMPARE(field.childAt(20, 30), nullptr);
    }

    // Text set by code on an unfocused field lifts the label at once.
    void textByCodeLiftsLabel()
    {
        QtMaterialTextField field;
        field.setLabelText(QStringLiteral("Name"));
        field.setText(QStringLiteral("Hall"));
        QCOMPARE(labelOf(&field)->offset(), QPointF(0, 10));
    }

    // The placeholder stays covered until the focus animation has run to its end.
    void placeholderWaitsForFocusAnimation()
    {
        QtMaterialTextField with;
        QtMaterialTextField without;
        for (QtMaterialTextField* field : {&with, &without}) {
            field->resize(240, 50);
            field->setInputLineVisible(false);
        }
        with.setPlaceholderText(QStringLiteral("Type here"));

        machineOf(&with)->setProgress(0.6);
        QCOMPARE(renderWidget(&with), renderWidget(&without));
        machineOf(&with)->setProgress(1);
        QVERIFY(renderWidget(&with) != renderWidget(&without));
    }

    // The ink bar grows from the centre: at progress 0.5 it covers the middle half of the bottom.
    void inkBar()
    {
        QtMaterialTextField field;
        field.resize(200, 50);
        field.setInkColor(Qt::red);
        machineOf(&field)->setProgress(0.5);
        const QImage image = renderWidget(&field);
        QVERIFY(sameColor(image.pixelColor(100, 48), Qt::red));
        QVERIFY(sameColor(image.pixelColor(51, 48), Qt::red));
        QVERIFY(!sameColor(image.pixelColor(45, 48), Qt::red, 60));
        QVERIFY(!sameColor(image.pixelColor(155, 48), Qt::red, 60));

        // Disabled: a dashed underline, so some pixels of the bottom row stay clear.
        machineOf(&field)->setProgress(0);
        field.setInputLineColor(Qt::green);
        field.setEnabled(false);
        const QImage dashed = renderWidget(&field);
        int lit = 0;
        for (int x = 3; x < 200; ++x)
            lit += sameColor(dashed.pixelColor(x, 49), Qt::green, 60) ? 1 : 0;
        QVERIFY2(lit > 20 && lit < 190, QByteArray::number(lit));
    }

    // The label font is twice the label font size at creation, and the size given afterwards.
    void labelFont()
    {
        QtMaterialTextField field;
        field.setLabelVisible(true);
        QCOMPARE(labelOf(&field)->font().pointSize(), 19);
        QCOMPARE(labelOf(&field)->font().weight(), 57);
        field.setLabelFontSize(12);
        QCOMPARE(labelOf(&field)->font().pointSizeF(), 12.0);

        field.setLabelVisible(false);
        QCOMPARE(field.contentsMargins(), QMargins(0, 0, 0, 0));
        QVERIFY(labelOf(&field));
    }

    // Each colour follows its theme slot until one is set; the rest, never set, still do.
    void colours()
    {
        QtMaterialTextField field;
        QCOMPARE(field.textColor(), slot(8));
        QCOMPARE(field.labelColor(), slot(6));
        QCOMPARE(field.inkColor(), slot(4));
        QCOMPARE(field.inputLineColor(), slot(0));
        QCOMPARE(field.palette().color(QPalette::Text), slot(8));
        QCOMPARE(field.palette().color(QPalette::Base).alpha(), 0);

        field.setTextColor(Qt::yellow);
        QVERIFY(!field.useThemeColors());
        QCOMPARE(field.textColor(), QColor(Qt::yellow));
        QCOMPARE(field.palette().color(QPalette::Text), QColor(Qt::yellow));
        QCOMPARE(field.inkColor(), slot(4));
        field.setUseThemeColors(true);
        QCOMPARE(field.palette().color(QPalette::Text), slot(8));
    }

    // " Ab " over abc, CAB, xyz: the trimmed text found case-insensitively, in the source's order.
    void completionResults()
    {
        Completion c({QStringLiteral("abc"), QStringLiteral("CAB"), QStringLiteral("xyz")});
        QTest::keyClicks(c.field, QStringLiteral(" Ab "));
        QCOMPARE(buttonTexts(c.field->menu()), QStringList({QStringLiteral("abc"), QStringLiteral("CAB")}));
        QCOMPARE(c.field->menu()->height(), 100);
        QtMaterialAutoCompleteStateMachine* machine = menuMachineOf(c.field);
        settle(c.field->menu());
        QVERIFY(machine->configuration().contains(machine->openState()));
        QVERIFY(c.field->menu()->isVisibleTo(&c.parent));

        // The buttons are the menu's flat buttons, 50 high, left-aligned.
        auto* button = qobject_cast<QtMaterialFlatButton*>(c.field->menu()->layout()->itemAt(0)->widget());
        QVERIFY(button);
        QCOMPARE(button->height(), 50);
        QCOMPARE(button->textAlignment(), Qt::AlignLeft);

        // Blanks only: no button, closed, no height.
        c.field->clear();
        QTest::keyClicks(c.field, QStringLiteral("   "));
        QCOMPARE(c.field->menu()->layout()->count(), 0);
        QCOMPARE(c.field->menu()->height(), 0);
        settle(c.field->menu());
        QVERIFY(machine->configuration().contains(machine->closedState()));
        QVERIFY(!c.field->menu()->isVisibleTo(&c.parent));
    }

    // Fewer results drop buttons from the top of the column and relabel the rest.
    void surplusButtonsGoFromTheFront()
    {
        Completion c({QStringLiteral("abc"), QStringLiteral("CAB"), QStringLiteral("xyz")});
        QTest::keyClicks(c.field, QStringLiteral("a"));
        QPointer<QWidget> first = c.field->menu()->layout()->itemAt(0)->widget();
        QPointer<QWidget> second = c.field->menu()->layout()->itemAt(1)->widget();
        c.field->clear();
        QTest::keyClicks(c.field, QStringLiteral("x"));
        QVERIFY(first.isNull());
        QVERIFY(!second.isNull());
        QCOMPARE(buttonTexts(c.field->menu()), QStringList({QStringLiteral("xyz")}));
    }

    // The menu is at least as wide as the field; a long entry widens it to its text plus 24.
    void menuWidth()
    {
        const QString longEntry = QStringLiteral("a very long entry of the data source, wider than the field");
        Completion c({QStringLiteral("abc"), longEntry});
        QTest::keyClicks(c.field, QStringLiteral("abc"));
        QCOMPARE(c.field->menu()->width(), 200);
        c.field->clear();
        QTest::keyClicks(c.field, QStringLiteral("a"));
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
        QCOMPARE(c.field->menu()->width(), metrics.boundingRect(longEntry).width() + 24);
    }

    // Text set by code runs no search; only edits do.
    void codeTextDoesNotSearch()
    {
        Completion c({QStringLiteral("abc")});
        c.field->setText(QStringLiteral("abc"));
        QCOMPARE(c.field->menu()->layout()->count(), 0);
    }

    // A pick fills the field once, without a new search, and the menu fades out; edits meanwhile keep it closing.
    void pickingAResult()
    {
        Completion c({QStringLiteral("abc"), QStringLiteral("CAB"), QStringLiteral("xyz")});
        c.parent.show();
        QTest::keyClicks(c.field, QStringLiteral("ab"));
        settle(c.field->menu());
        QSignalSpy selected(c.field, &QtMaterialAutoComplete::itemSelected);
        QSignalSpy edited(c.field, &QLineEdit::textEdited);

        stretchAnimations(c.field->menu());
        QWidget* cab = c.field->menu()->layout()->itemAt(1)->widget();
        QTest::mousePress(cab, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("CAB"));
        QCOMPARE(c.field->text(), QStringLiteral("CAB"));
        QCOMPARE(edited.count(), 0);
        QCOMPARE(c.field->menu()->layout()->count(), 2);
        QTest::mouseRelease(cab, Qt::LeftButton, {}, QPoint(10, 10));

        QtMaterialAutoCompleteStateMachine* machine = menuMachineOf(c.field);
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->closingState()));
        QTest::keyClicks(c.field, QStringLiteral("c"));
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->closingState()));
        settle(c.field->menu());
        QVERIFY(machine->configuration().contains(machine->closedState()));
        QVERIFY(!c.field->menu()->isVisible());
    }

    // The menu keeps 6 pixels under the field, whether the field moves or grows.
    void menuFollowsField()
    {
        Completion c({QStringLiteral("abc")});
        QCOMPARE(c.field->menu()->pos(), QPoint(20, 30 + 40 + 6));
        c.field->move(50, 60);
        QCOMPARE(c.field->menu()->pos(), QPoint(50, 60 + 40 + 6));
        c.field->resize(200, 55);
        QCOMPARE(c.field->menu()->pos(), QPoint(50, 60 + 55 + 6));
        QCOMPARE(c.field->menu()->parentWidget(), &c.parent);
    }

    // The menu and its frame live in the parent; they go with the field, and the parent lives on.
    void helpersGoWithTheField()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* field = new QtMaterialAutoComplete(&parent);
        field->setDataSource({QStringLiteral("abc")});
        parent.show();
        QCoreApplication::processEvents();
        QTest::keyClicks(field, QStringLiteral("a"));
        QPointer<QWidget> menu = field->menu();
        const int siblings = parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();
        QCOMPARE(siblings, 3);

        delete field;
        QVERIFY(menu.isNull());
        QCOMPARE(parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
        parent.repaint();
        parent.resize(500, 300);
    }
};

QTEST_MAIN(TestMaterialTextField)
#include "tst_materialtextfield.moc"
