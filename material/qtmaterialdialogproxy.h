/*
 * Declares the fading page, which borrows the panel, the stack and the dialog without owning them;
 * all three are dereferenced unchecked and must be valid.
 */
#pragma once

#include <QWidget>

class QStackedLayout;
class QtMaterialDialog;
class QtMaterialDialogWindow;

// Stands in for a dialog's panel while it fades: paints a snapshot of the
// panel at the animated opacity.
class QtMaterialDialogProxy : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    // Transparent paints nothing, SemiTransparent applies the opacity, and Opaque draws the
    // snapshot at full strength without consulting it.
    enum Mode { Transparent = 0, SemiTransparent = 1, Opaque = 2 };

    QtMaterialDialogProxy(QtMaterialDialogWindow* source, QStackedLayout* layout,
                          QtMaterialDialog* dialog, QWidget* parent = nullptr);
    ~QtMaterialDialogProxy() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    Mode mode() const { return m_mode; }

    QSize sizeHint() const override;

public slots:
    // Connected to the ends of the show and hide animations; makeOpaque also switches pages and
    // opens the dialog to the mouse.
    void makeOpaque();
    void makeTransparent();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialDialogProxy)

    QtMaterialDialogWindow* const m_source;
    QStackedLayout* const m_layout;
    QtMaterialDialog* const m_dialog;
    qreal m_opacity = 0;
    Mode m_mode = Transparent;
};
