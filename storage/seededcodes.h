#pragma once

// The small reference tables every project database carries: names of the
// event-log kinds, of the message kinds and handling states, and the cloud
// servers offered by name (addresses and host names are installation settings).
// Each seeding empties its table and writes the built-in rows in order.

void seedLogTypes();
void seedMessageTypes();
void seedMessageStatus();
void seedServerIps();
void seedDomains();
