#include "holidays/BbLiburImport.h"

ExcelImportDescription BbLiburImport::Description() {
    ExcelImportDescription d;
    d.title = QStringLiteral("IMPORT LIBUR");
    d.table = QStringLiteral("Libur");
    d.columns = {QStringLiteral("Kode"), QStringLiteral("Nama"),       QStringLiteral("Tgl"), QStringLiteral("Bln"),
                 QStringLiteral("Thn"),  QStringLiteral("Keterangan"), QStringLiteral("TA")};
    d.keyColumnByCode = 0;  // Kode
    d.keyColumnByName = 1;  // Nama
    // A new holiday needs LiburA, a change of a stored one LiburB.
    d.rightsArea = QStringLiteral("Libur");
    return d;
}

BbLiburImport::BbLiburImport(QWidget* parent) : ExcelImportForm(Description(), parent) {
    setObjectName(QStringLiteral("BbLiburImport"));
}
