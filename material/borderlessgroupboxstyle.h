#pragma once

#include <QProxyStyle>

class QGroupBox;

// How the untitled group boxes that hold pages, tiles and rows are drawn: no
// frame, no margins and no background of their own, as the style sheet
// "QGroupBox{border:none;}" draws them. A style sheet would also style every
// widget below the box, which a page of a thousand tiles pays for on each
// entry; this style serves the box alone. The one thing a sheet did that this
// style does not: widgets below a sheet never took colours from their parents,
// so where a colour was read from a parent's palette, ownPalette() reads it.
class BorderlessGroupBoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Gives the box this style; the box keeps its own font and colours.
    static void apply(QGroupBox *box);
    // The palette a widget has of its own, as below the sheet: the one it set
    // itself, or else the application's for its class.
    static QPalette ownPalette(const QWidget *widget);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

private:
    BorderlessGroupBoxStyle();
};
