#pragma once

// Projects whose stored names the name rule refuses (a control character such
// as U+0085, only blanks such as U+3000, only invisible characters such as
// U+200B): kept by an earlier release or written by hand, they would drop out
// of the list while their folders stay on disk, out of reach.

#include <QString>

// Gives every listed project whose name the rule refuses, but which still
// names an entry inside the database folder, a free valid name made from the
// old one (usableProjectName, then "_1", "_2" ... as an import does): its
// folder, its database file with its journals, and its list entry, with its
// properties; the current project follows. When the list cannot be read or
// names no usable project afterwards, so that start-up builds it anew from the
// folders, every such folder that holds its own database is renamed the same
// way first. A project that cannot be renamed is left as it was (a listed one
// keeps its entry and is tried again at the next start). Returns what the user
// is to be told, one line per project: which name became which, or which
// project could not be renamed and where it lies; empty when no name was refused.
QString renameUnusableProjects();
