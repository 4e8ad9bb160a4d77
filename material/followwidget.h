#pragma once

class QEvent;
class QWidget;

// Keeps an overlay that paints for a widget (the slider's thumb and track)
// in that widget's parent and shown exactly while the widget is: call it
// from the overlay's event filter on the widget.
void followWidget(QWidget* overlay, QWidget* widget, QEvent* event);
