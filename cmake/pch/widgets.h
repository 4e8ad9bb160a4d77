// Precompiled for the libraries and tests that draw.
#include "cmake/pch/core.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
