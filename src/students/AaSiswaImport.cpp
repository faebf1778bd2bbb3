#include "students/AaSiswaImport.h"

ExcelImportDescription AaSiswaImport::Description() {
    ExcelImportDescription d;
    d.title = QStringLiteral("IMPORT SISWA");
    d.table = QStringLiteral("Siswa");
    d.columns = {QStringLiteral("Kode"), QStringLiteral("Nama"),    QStringLiteral("Kelas"),  QStringLiteral("Jurusan"),
                 QStringLiteral("Jenjang"), QStringLiteral("TA"), QStringLiteral("NoAbsen")};
    d.keyColumnByCode = 0;  // Kode
    d.keyColumnByName = 1;  // Nama
    // A new student needs SiswaA, a change of a stored one SiswaB.
    d.rightsArea = QStringLiteral("Siswa");
    return d;
}

AaSiswaImport::AaSiswaImport(QWidget* parent) : ExcelImportForm(Description(), parent) {
    setObjectName(QStringLiteral("AaSiswaImport"));
}
