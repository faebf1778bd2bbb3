#pragma once
// The student list's two exports: "Eksport ke Excel" (the filtered students in
// a new workbook) and "Eksport ke HTML" (the rows shown, as htm/Siswa.htm).
class RecordListForm;

namespace StudentExport {
void Eksport(RecordListForm& list);
void EksportHTML(RecordListForm& list);
}  // namespace StudentExport
