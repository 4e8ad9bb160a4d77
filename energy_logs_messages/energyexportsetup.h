#pragma once

// Hands the energy consumption export dialog to the Energy Meter page, which
// lies in a lower library; called once at start-up.
void registerEnergyConsumptionExport();
