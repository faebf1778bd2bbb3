#include "platform/SheetReader.h"

namespace SheetReader {

int Sheet::column(const QString& name) const {
    const QString want = name.trimmed();
    for (int i = 0; i < header.size(); ++i)
        if (header[i].trimmed().compare(want, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Sheet::cell(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0 || row < 0 || row >= static_cast<int>(rows.size()) || c >= rows[row].size()) return {};
    return rows[row][c];
}

std::unique_ptr<Workbook> open(const QString& path, QString* error) {
    if (error) *error = QStringLiteral("cannot read workbook: %1").arg(path);
    return nullptr;
}

}  // namespace SheetReader
