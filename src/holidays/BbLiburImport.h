#pragma once
// The import of holidays from a sheet: the holiday member of the import
// window family.
#include "families/ExcelImportForm.h"

class BbLiburImport : public ExcelImportForm {
    Q_OBJECT
public:
    explicit BbLiburImport(QWidget* parent = nullptr);
    static ExcelImportDescription Description();
};
