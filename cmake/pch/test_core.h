// Precompiled for the tests that draw nothing.
#include "cmake/pch/core.h"

#include <QtTest>
