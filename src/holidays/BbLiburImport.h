#pragma once
// The import of holidays from a sheet: the holiday member of the import
// window family.
#include "families/ExcelImportForm.h"

class BbLiburImport : public ExcelImportForm {
    Q_OBJECT
public:
    explicit BbLiburImport(QWidget* parent = nullptr);
    static ExcelImportDescription Description();
    // "Import dari Excel" of the holiday list: brings the one import window to
    // the front as a child window of the main window, creating it on first use.
    static BbLiburImport* Open();
};
