#pragma once

// The project list, "/database/project.xml" under the application directory:
// every project with its properties, and the current project. Each call reads
// the whole file anew and each writer writes it back whole (through a temporary
// file and a rename, so an interrupted write never leaves a truncated list).
//
// A missing, unreadable or malformed file makes the readers return false with
// their output untouched and the writers change nothing; a malformed file is
// reported to the debug log. A change of one project (added, removed, its
// values, the current project) replaces only its own part of the text and
// leaves every other byte as it was; a file in another encoding than UTF-8, or
// whose DOCTYPE declares an entity that holds an element of the list, is first
// written out whole in UTF-8. What a change writes goes through an XML writer
// and is read back in memory first: a text that would not read back as it was
// (one XML cannot hold) makes the writer fail and leaves the file as it was;
// every text the reader takes is written so that it reads back as it was (a
// carriage return as a reference). A file nested deeper than a few levels is
// malformed.
// Names that cannot be a project folder's name (isValidProjectName) are never
// written and never handed out.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The folder of that name in the database folder holds a file of its own name
// with ".db3" that is not empty (the file is not read).
bool holdsOwnDatabase(const QString &name);

// Writes a new list: every folder of the database folder that holds its own
// database (holdsOwnDatabase: a damaged one is listed too, and opening it
// tells what is wrong), or "Home" alone when there is none; the current
// project is "Home" when listed, else the first. A folder whose name the rule
// refuses is not listed (see renameUnusableProjects). An existing file that
// cannot be read or parsed, or that lists no project with a usable name, is
// kept beside it as "project.xml.broken-<time>" instead of being lost. True
// when the new file was written.
bool createProjectXml();

// Gives every listed project that lacks "electricity_rental" one with "0.0".
// The file is written only when something was added.
void upgradeProjectXml(const QStringList &names);

// Appends the name of every project, in file order; a name the rule refuses is
// left out (and reported to the debug log). True when the file was read.
bool projectNames(QStringList &names);
QStringList projectNames();

// Appends the name of every project as the file holds it, in file order, also
// names that isValidProjectName refuses. True when the file was read.
bool storedProjectNames(QStringList &names);

// Gives every project named `from` (compared exactly; the name may be one the
// rule refuses) the name `to`, and the current project too when it is `from`;
// the properties stay. False, with nothing written, when `to` is refused or
// another project's name equals it ignoring case, when no project is named
// `from`, or when the file could not be read or written.
bool renameProject(const QString &from, const QString &to);

// A project of exactly that name (case-sensitive) is listed.
bool projectExists(const QString &name);

// The current project's name; the output is untouched when there is none.
// True when the file was read and named a valid current project.
bool currentProjectName(QString &name);
QString currentProjectName();

// projectNames and currentProjectName from one read of the file: a page that
// shows the whole list reads it once. False when the file could not be read.
bool projectNamesAndCurrent(QStringList &names, QString &current);

// Makes the name the current project. False when the name is refused or the
// file could not be read or written.
bool setCurrentProject(const QString &name);
// The same, and one property of that project read as projectValue reads it, from
// the same read of the file: a switch needs both, and each read of a list of
// thousands costs the window tens of milliseconds. The value is read also when
// the write fails; it is untouched when the file cannot be read.
bool setCurrentProject(const QString &name, const QString &key, QString &value);

// Reads one property ("network_type", "electricity_price", "electricity_rental",
// "indoor_temperature_low", "indoor_temperature_high"); the output is untouched
// when the project or the property is missing. True when the file was read.
bool projectValue(const QString &project, const QString &key, QString &value);
QString projectValue(const QString &project, const QString &key);

// Sets an existing property of a project; a missing property is not created.
bool setProjectValue(const QString &project, const QString &key, const QString &value);

// Sets several existing properties of a project in one write, in the given
// order. False, with nothing written, when the project or one of the
// properties is missing, or when the file could not be read or written.
bool setProjectValues(const QString &project, const QList<QPair<QString, QString>> &values);

// Appends a project with the default properties. A name that is not a valid
// project name, or that equals a listed project's name ignoring case, is refused.
bool addProject(const QString &name);

// Appends several projects in one write, in the given order; all or none. The
// same names are refused as by addProject, and so are two of the list that
// differ only in case.
bool addProjects(const QStringList &names);

// Removes the first project of that name; the current project is left as it is.
bool removeProject(const QString &name);
// The same from one read of the list, once `ready` agreed: it is given the
// names and the current project as projectNamesAndCurrent gives them (an empty
// current when there is none), and may act before it answers. False, with
// nothing written, when it did not agree.
bool removeProject(const QString &name, const std::function<bool(const QStringList &names, const QString &current)> &ready);

// For work away from the GUI thread, which never touches the file: the bytes
// of project.xml as they are now (empty when it cannot be read), the names they
// list (as projectNames), and the bytes that would list the names appended
// (as addProjects; empty when one is refused). Back on the GUI thread,
// replaceProjectList writes those only while the file still holds what was
// read, so no change made meanwhile is lost; false, with nothing written, when
// it changed or cannot be written.
QByteArray projectListSnapshot();
QStringList projectNamesIn(const QByteArray &list);
QByteArray projectListWithAdded(const QByteArray &list, const QStringList &names);
bool replaceProjectList(const QByteArray &expected, const QByteArray &replacement);
// The same with the replacement written beforehand, away from the GUI thread,
// to a file in the database folder: waiting for it to reach the disk is done
// there (after a large import, up to a third of a second), and replacing the
// list is a rename. The prepared file is gone when it returns true.
bool writePreparedProjectList(const QString &path, const QByteArray &bytes);
bool replaceProjectListWithFile(const QByteArray &expected, const QString &prepared);
