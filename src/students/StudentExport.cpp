#include "students/StudentExport.h"

#include "families/ListExport.h"
#include "families/RecordListForm.h"

namespace StudentExport {

void Eksport(RecordListForm& list) {
    // The captions are fixed texts and the table's columns of the same names.
    const QStringList columns{QStringLiteral("Kode"),    QStringLiteral("Nama"), QStringLiteral("Kelas"),
                              QStringLiteral("Jurusan"), QStringLiteral("Jenjang"), QStringLiteral("TA"),
                              QStringLiteral("NoAbsen")};
    ListExport::ExportSelection(QStringLiteral("Siswa"), columns, list.queryFiltered(), columns);
}

void EksportHTML(RecordListForm& list) {
    ListExport::ExportShownRows(QStringLiteral("Siswa"), QStringLiteral("SISWA"), list.filterStates(),
                                list.rowsAsShown());
}

}  // namespace StudentExport
