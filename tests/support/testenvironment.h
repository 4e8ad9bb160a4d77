#pragma once

#include <QString>

// Gives a test the application's organisation and application names, so
// settings land where the application keeps them (under XDG_CONFIG_HOME,
// which the test runner points at a fresh folder).
void useApplicationNames();

// The build tree, for tests that start other executables of the project.
QString buildDirectory();
