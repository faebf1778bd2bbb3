#pragma once
// The start of a run: the connection, then the login or the database location.
// How a run ends is a service of its own (core/ProgramEnd.h).

// InitGlobals, then ConnectAtStartup.
void StartApplication();
// Reads database.ini and opens the connection; shows the login window when
// it opened, else the database-location window (no message).
void ConnectAtStartup();
