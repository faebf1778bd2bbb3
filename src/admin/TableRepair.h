#pragma once
// "Repair Table": RepairAllTables, then the completion of Pengaturan, and an
// account of what that did: the tables made, the columns added, the indexes
// made, what is still missing afterwards, and what is left to a delete-all
// pass that runs now.
#include <QString>
#include <QStringList>

struct TableRepairReport {
    bool connected = false;     // the database could be opened
    QStringList createdTables;  // tables that did not exist before
    QStringList addedColumns;   // "Table.Column" added to tables that existed
    QStringList createdIndexes; // the program's indexes the file did not have before
    QStringList missing;        // tables, "Table.Column" or indexes still missing afterwards
    // Indexes that a delete-all pass running now (at this station or another)
    // laid aside: left to it, which lays them at its end.
    QStringList heldAside;
    bool ok() const { return connected && missing.isEmpty(); }
};

TableRepairReport RepairTables();

// The report as the message box shows it.
QString RepairMessage(const TableRepairReport& report);
