#pragma once
// The world of the student window tests: a database with its tables, a
// stand-in main window, students put straight into Siswa, and the student
// list opened as the ribbon opens it.
#include "support/ListWindowTest.h"

#include "families/RecordInputForm.h"
#include "students/AaSiswa.h"

class StudentWindowTest : public ListWindowTest<AaSiswa> {
protected:
    // Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen; a Null QVariant leaves a column Null.
    void addStudent(const QVariantList& values) {
        ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              values)
                        .ok());
    }
    void addStudent(const QString& kode, const QString& nama, const QString& kelas = "X-1") {
        addStudent({kode, nama, kelas, "IPA", "SMA", "2024/2025", "1"});
    }

    // The open input dialog, if any.
    RecordInputForm* dialog() const { return host->find<RecordInputForm>("AaSiswaInput"); }
};
