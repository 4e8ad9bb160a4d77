#pragma once

// Brings an older project database to the current schema version (3.11).

#include <QString>

// "3.11": the version written into tbl_version.
QString currentSchemaVersionText();

// The version text of the first tbl_version row of the open database; empty
// without a row.
QString storedDatabaseVersion();

// Reads the version of tbl_version (no row: nothing happens; a text that is not
// a number counts as 0). Below 3.07 tbl_voq and tbl_water_manager are rebuilt in
// their current form; below 3.11 every seeded table is refilled and the version
// row rewritten. All of it is one transaction: a failure or an interruption
// leaves the file as it was, so a rebuild is never applied twice. A work table
// left by an interrupted run of an older release is recovered when it holds
// the converted rows.
void upgradeDatabase();
