#pragma once
// Creating and completing tables on demand ("Repair Table", value-list
// buttons). Every call can be repeated without harm.
#include <QString>
#include <QStringList>

// Makes sure `table` exists and has `column`. Type: empty, "text" or "uang"
// -> text of at most 250 characters; "boolean" -> Yes/No; "DateTime", "Memo"
// and the engine's other type words as named. An unknown type word adds
// nothing. Failures are ignored. Table and column names come from the
// program's constants only; anything but letters, digits and '_' is refused.
QString AddTableColumn(const QString& table, const QString& column, bool primaryKey = false,
                       const QString& type = QString());

void RepairMasterUserTable();
void RepairSiswaTable();
void RepairLiburTable();
void RepairPresensiTable();
void RepairPresensiBulanTable();
// MasterUser, Siswa, Libur, Presensi, PresensiBulan, in that order, and the
// indexes the roads need.
void RepairAllTables();
// The settings window's completion of Pengaturan after RepairAllTables
// (FfPengaturan.BuatKolum): Kode, Jenis, Nilai01..Nilai15.
void CompletePengaturanTable();

// The column lists, in creation order.
QStringList MasterUserRightColumns();  // Pengaturan, Siswa, SiswaA, ... PresensiBulanC
QStringList PresensiBulanDayColumns(); // T01 .. T31
