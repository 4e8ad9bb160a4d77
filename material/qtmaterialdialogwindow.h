#pragma once

#include <QWidget>

class QtMaterialDialog;

// The white panel of a dialog, where the caller's content goes. Its offset
// is the bottom margin of the dialog's layout, which lifts the panel.
class QtMaterialDialogWindow : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int offset WRITE setOffset READ offset)

public:
    explicit QtMaterialDialogWindow(QtMaterialDialog* dialog, QWidget* parent = nullptr);
    ~QtMaterialDialogWindow() override;

    void setOffset(int offset);
    int offset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialDialogWindow)

    QtMaterialDialog* const m_dialog;
};
