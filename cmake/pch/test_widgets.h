// Precompiled for the tests that draw.
#include "cmake/pch/widgets.h"

#include <QtTest>
