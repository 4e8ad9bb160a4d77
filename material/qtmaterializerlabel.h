#pragma once

#include <QObject>

class QWidget;

// Gives an ordinary label the theme's text colour and font and keeps them
// current across style changes.
class QtMaterializerLabel : public QObject
{
    Q_OBJECT

public:
    explicit QtMaterializerLabel(QWidget* widget);
    ~QtMaterializerLabel() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterializerLabel)

    void apply();

    QWidget* const m_widget;
};

// Attaches a QtMaterializerLabel to the label and returns the label.
QWidget* materializeLabel(QWidget* label);
