#pragma once
// What the member-card sheet and its student picker read and write: the
// students, the card header row (CardHeaderSetting) and the background
// picture logokartu.jpg beside the program. The windows call these.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace CardStore {

struct Student {
    QString kode, nama, kelas;
};

// The Siswa row whose Kode equals `code` without its surrounding blanks.
// None when there is no such row or the database cannot be read.
std::optional<Student> FindStudent(const QString& code);

// The students for the picker, in the table's order: all of them, or those
// whose Kode followed directly by Nama is like "%" search "%" (the search
// text's LIKE wildcards keep their meaning).
std::vector<Student> ListStudents();
std::vector<Student> SearchStudents(const QString& search);

// Nilai01 of the first Pengaturan row whose Jenis is "Kartu"; none without
// such a row, with a Null value, or without a database.
std::optional<QString> ReadCardHeader();
// Stores the header text in that row, adding a row with Jenis "Kartu" first
// when there is none. True when the row holds the text.
bool WriteCardHeader(const QString& text);

// logokartu.jpg in the program's folder.
QString BackgroundPath();

// A picture file loaded at `size` (stretched; an invalid size keeps the
// picture's own). A null image when the file is missing, is no picture, or is
// too large to decode.
QImage LoadPicture(const QString& path, const QSize& size = QSize());

enum class BackgroundChange {
    Replaced,      // logokartu.jpg is now a copy of the chosen file
    Kept,          // the chosen file is logokartu.jpg itself
    NotAPicture,   // the chosen file does not load as a picture; nothing changed
    Failed,        // the copy could not be written; the old file stays
};
// Replaces logokartu.jpg with a copy of the chosen picture, atomically.
BackgroundChange ReplaceBackground(const QString& chosen);

}  // namespace CardStore
