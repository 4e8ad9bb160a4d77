#pragma once

// The one rule for names that become a single component of a path: project
// names (folder and database file) and picture names inside a project folder.

#include <QString>

// True when the name can stand as one file or folder name on every platform the
// application runs on: not empty, no path separators, no "." or "..", no leading
// dot (the application's own temporary entries begin with one), no control
// characters (C0 and C1, tab and newline included), no U+FFFE or U+FFFF, no half
// of a surrogate pair, none of < > : " | ? *, something visible (not only white
// space such as U+3000 or U+00A0, nor only invisible characters such as U+200B,
// U+FEFF or U+2060), no trailing dot or blank, and not a reserved device name
// (CON, NUL, COM1 ...). Such a name can always be written into project.xml.
bool isValidProjectName(const QString &name);

// True when the name, whatever else is wrong with it, names an entry directly
// inside the folder it is joined to on every platform: not empty, no "/", "\",
// ":" (a drive) or NUL, and not only dots and blanks (".", "..", and what
// Windows trims to them). Project names pass; this is the weaker test for names
// found on disk or in an archive, which are then left out or renamed.
bool isSafePathComponent(const QString &name);

// A valid project name made from one the rule refuses: refused characters
// dropped (those that separate words, such as U+0085, turned into a blank),
// invisible characters, blanks and dots trimmed from the ends; "Project" when
// nothing usable is left. A valid name comes back as it is.
QString usableProjectName(const QString &name);

// The name as the user can read it: every character that shows as nothing
// (white space other than a plain blank among visible ones, U+200B ...) or that
// XML or a file name cannot hold (a control character, half a pair) is written
// as its code, "[U+0085]".
QString shownProjectName(const QString &name);
