#pragma once
// Reads back the first sheet ("Sheet1") of a workbook a test had written,
// marking the test failed when it cannot be opened or read.
#include "platform/SheetReader.h"

#include <gtest/gtest.h>

#include <QString>

inline SheetReader::Sheet ReadBackSheet1(const QString& path) {
    QString err;
    SheetReader::Sheet sheet;
    auto book = SheetReader::open(path, &err);
    EXPECT_TRUE(book) << qPrintable(err);
    if (book) {
        EXPECT_TRUE(book->readSheet("Sheet1", &sheet, &err)) << qPrintable(err);
    }
    return sheet;
}
