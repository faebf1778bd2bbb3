/*
 * Starts a run: globals, then database.ini and the connection; a failed connection or a false
 * login result opens the database-location window.
 */
#include "shell/Startup.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "shell/FrmLogin.h"
#include "shell/FrmLokasiDatabase.h"

void StartApplication() {
    InitGlobals();
    ConnectAtStartup();
}

void ConnectAtStartup() {
    ReadDatabaseIni();
    if (OpenConnection() && ShowLoginWindow()) return;
    ShowDatabaseLocationWindow();
}
