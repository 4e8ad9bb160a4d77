#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QTextLayout>

class QtMaterialSnackbar;
class QtMaterialSnackbarStateMachine;

class QtMaterialSnackbarPrivate
{
    Q_DISABLE_COPY(QtMaterialSnackbarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSnackbar)

public:
    explicit QtMaterialSnackbarPrivate(QtMaterialSnackbar* q);

    void init();
    // The shown message broken into the lines the box shows, within `start`
    // (the box's first rectangle) and the snackbar's height.
    void layOut(const QRect& start);

    QtMaterialSnackbar* const q_ptr;
    QtMaterialSnackbarStateMachine* stateMachine = nullptr;
    QColor backgroundColor;
    QColor textColor;
    qreal bgOpacity = 0.9;
    QStringList messages;
    int duration = 500;
    int boxWidth = 300;
    bool centered = true;
    bool clickDismiss = false;
    bool useThemeColors = true;

    // The first message as painted. Laid out once, and again only when the
    // message, the font, the box width or the space changes: never for each
    // frame of a slide.
    QTextLayout layout;
    QRect textBounds;
    bool laidOut = false;
    QRect laidOutStart;
    int laidOutHeight = 0;
    QFont laidOutFont;
    // How often a message was laid out (read by tests).
    int layoutsMade = 0;
};
