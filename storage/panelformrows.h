#pragma once

// The row of tbl_panel that the panel form reads and writes. A panel's bus
// address (subnet id, device id) names it to the main window when one of its
// switches reports, so no two panels of the project share one.

#include <QString>

struct PanelFormRow
{
    int panelId = 0;
    int roomId = 0;
    QString remark;
    int subnetId = 0;
    int deviceId = 0;
};

// False, with `row` untouched, when the room has no panel of that id.
bool readPanelForm(int panelId, int roomId, PanelFormRow &row);
// Whether any panel of the project, in any room, has this address.
bool panelAddressTaken(int subnetId, int deviceId);

bool insertPanelForm(const PanelFormRow &row);
// Updates the panel's row; with dropLogs its logged messages, whatever their
// room, are deleted in the same transaction. False, with the row and the log
// unchanged, when a step failed or the row went away since it was read.
bool updatePanelForm(const PanelFormRow &row, bool dropLogs);
