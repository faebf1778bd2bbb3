#pragma once
// The import of students from a sheet: the student member of the import
// window family.
#include "families/ExcelImportForm.h"

class AaSiswaImport : public ExcelImportForm {
    Q_OBJECT
public:
    explicit AaSiswaImport(QWidget* parent = nullptr);
    static ExcelImportDescription Description();
};
