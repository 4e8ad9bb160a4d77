#pragma once

// The one rule for names that become a single component of a path: project
// names (folder and database file) and picture names inside a project folder.

#include <QString>

// True when the name can stand as one file or folder name on every platform the
// application runs on: not empty, no path separators, no "." or "..", no leading
// dot (the application's own temporary entries begin with one), no control
// characters (C0 and C1, tab and newline included), no U+FFFE or U+FFFF, no half
// of a surrogate pair, none of < > : " | ? *, not only white space (U+3000,
// U+00A0 ...), no trailing dot or blank, and not a reserved device name (CON,
// NUL, COM1 ...). Such a name can always be written into project.xml.
bool isValidProjectName(const QString &name);
