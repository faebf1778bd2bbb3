#include "holidays/BbLiburImport.h"

#include "core/MainHost.h"

#include <QPointer>

ExcelImportDescription BbLiburImport::Description() {
    ExcelImportDescription d;
    d.title = QStringLiteral("IMPORT LIBUR");
    d.table = QStringLiteral("Libur");
    d.columns = {QStringLiteral("Kode"), QStringLiteral("Nama"),       QStringLiteral("Tgl"), QStringLiteral("Bln"),
                 QStringLiteral("Thn"),  QStringLiteral("Keterangan"), QStringLiteral("TA")};
    d.keyColumnByCode = 0;  // Kode
    d.keyColumnByName = 1;  // Nama
    return d;
}

BbLiburImport::BbLiburImport(QWidget* parent) : ExcelImportForm(Description(), parent) {
    setObjectName(QStringLiteral("BbLiburImport"));
}

BbLiburImport* BbLiburImport::Open() {
    static QPointer<BbLiburImport> window;
    if (!window) window = new BbLiburImport(MainHost::window());
    MainHost::showChild(window);
    return window;
}
