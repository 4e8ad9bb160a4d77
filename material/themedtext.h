#pragma once

#include <QColor>

class QWidget;

// Gives a widget its text colour in every colour group, as the themed text
// widgets (label, group box) apply it.
void applyWindowTextColor(QWidget* widget, const QColor& color);
