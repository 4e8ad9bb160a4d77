/*
 * Lets widget tests check settled states without waiting for timers, and compare painted pixels. A
 * test can change a widget, run its fades and state changes out with finishAnimations, paint it
 * through renderWidget or grabOnScreen, and check a pixel with sameColor, using describe to report
 * a mismatch. The functions keep no state between calls.
 */
#include "materialtest.h"

#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

void finishAnimations(QObject* root)
{
    // The cap ends the call even when animations keep starting one another, so after 20 rounds
    // some may still run.
    for (int round = 0; round < 20; ++round) {
        // Guarded: what an ending animation sets off may delete others further down the list.
        QList<QPointer<QAbstractAnimation>> animations;
        if (auto* self = qobject_cast<QAbstractAnimation*>(root))
            animations << self;
        for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>())
            animations << animation;
        // A ripple has no parent: the overlay that paints it holds it, often in the widget's parent.
        QList<QtMaterialRippleOverlay*> overlays = root->findChildren<QtMaterialRippleOverlay*>();
        if (auto* self = qobject_cast<QtMaterialRippleOverlay*>(root))
            overlays << self;
        for (QtMaterialRippleOverlay* overlay : qAsConst(overlays))
            for (QtMaterialRipple* ripple : overlay->ripples())
                animations << ripple;
        bool ran = false;
        for (const QPointer<QAbstractAnimation>& animation : qAsConst(animations)) {
            // A member of a group follows its group's clock, so only the group is moved; an
            // endless animation (loop count -1) has no end to jump to.
            if (!animation || animation->group() || animation->state() != QAbstractAnimation::Running
                || animation->loopCount() < 0)
                continue;
            // Two loops of 300 ms give 600 here; reaching the total stops the animation and emits
            // finished, which may start others for the next round.
            animation->setCurrentTime(animation->totalDuration());
            ran = true;
        }
        QCoreApplication::processEvents();
        if (!ran)
            return;
    }
}

void stretchAnimations(QObject* root)
{
    const QList<QVariantAnimation*> animations = root->findChildren<QVariantAnimation*>();
    for (QVariantAnimation* animation : animations)
        if (animation->duration() > 0)
            animation->setDuration(animation->duration() * 1000);
}

QImage renderWidget(QWidget* widget, const QColor& background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so it is filled before the widget is blended onto
    // it.
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage grabOnScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QImage image = window->grab().toImage();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    return image.copy(QRect(origin, widget->size()));
}

bool sameColor(const QColor& actual, const QColor& expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance
        && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

QByteArray describe(const QColor& color)
{
    // name() leaves alpha out, so it is added in decimal: opaque red gives "#ff0000/255".
    return color.name().toLatin1() + '/' + QByteArray::number(color.alpha());
}

bool sameFont(const QFont& a, const QFont& b)
{
    return a.key() == b.key() && a.letterSpacing() == b.letterSpacing()
        && a.letterSpacingType() == b.letterSpacingType() && a.capitalization() == b.capitalization();
}
