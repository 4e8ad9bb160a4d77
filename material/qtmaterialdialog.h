#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QScopedPointer>

class QLayout;
class QtMaterialDialogPrivate;

// An in-window dialog: dims its parent with a scrim and shows a white panel
// in the centre, fading and sliding it in and out.
class QtMaterialDialog : public QtMaterialOverlayWidget
{
    Q_OBJECT

public:
    explicit QtMaterialDialog(QWidget* parent = nullptr);
    ~QtMaterialDialog() override;

    QLayout* windowLayout() const;
    void setWindowLayout(QLayout* layout);

public slots:
    void showDialog();
    void hideDialog();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialDialog)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialDialog)

    const QScopedPointer<QtMaterialDialogPrivate> m_d;
};
