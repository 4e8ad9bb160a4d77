#pragma once

// The last step of an import, on the GUI thread: the projects its thread
// checked and named wait in its workspace; each is moved to its name in the
// database folder, and then project.xml names them all in one write. The moves
// go in pieces of a bounded number, so that the window answers however many
// projects there are. From the first move until they are listed (or removed
// again) their names are held (see holdProjectNames), and a record in the
// workspace names what was moved out, for a start after a kill.

#include "storage/projectimport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class ProjectPlacing
{
public:
    // Takes what stageReceivedProjects gave.
    explicit ProjectPlacing(const ProjectImportResult &staged);

    // Chooses each project's name: the one its thread gave, unless project.xml
    // names it by now or another import holds it (then the next free one);
    // holds the names and writes the record of the moves.
    void begin();
    // Moves up to `count` more projects; a name whose folder someone made
    // meanwhile gets the next free one. True once every one is moved or left out.
    bool placeSome(int count);
    // Lists the moved projects and lets their names go. When project.xml cannot
    // be written they go back into the workspace and are counted as skipped. The
    // workspace is left to the caller (discardReceivedProjects).
    ProjectImportResult finish();

    // Stopped before finish: the workspace and the projects already moved out
    // (ProjectImportResult::placed), for discardReceivedProjects. Their names
    // stay held until the caller lets them go, once they are removed.
    ProjectImportResult abandon();
    QStringList heldNames() const { return m_held; }

private:
    QSet<QString> &takenNow();
    void hold(const QString &name);

    ProjectImportResult m_result;
    QByteArray m_current;
    QStringList m_names;
    QStringList m_held;
    QSet<QString> m_taken;
    bool m_takenRead = false;
    bool m_recorded = false;
    int m_next = 0;
    QStringList m_placed;
    QStringList m_placedFrom;
    QStringList m_placedStaged;
};
