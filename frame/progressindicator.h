#pragma once

#include "material/qprogressindicator.h"

// The spinner of the refresh status line: the widget set's spinner at 32 by 32,
// centred at the top of its parent when it starts.
class ProgressIndicator : public QProgressIndicator
{
    Q_OBJECT

public:
    explicit ProgressIndicator(QWidget *parent = nullptr);

public slots:
    void startAnimation();
};
