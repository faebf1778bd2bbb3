#pragma once
// Reading a written workbook as the zip package it is, for tests that look at
// its parts (styles, sheet XML) beside what the sheet reader gives back.
#include <QByteArray>
#include <QHash>
#include <QString>

// One part of the package at `path` ("xl/styles.xml"); empty when the package
// cannot be opened as a zip or has no such part.
QByteArray PackagePart(const QString& path, const char* part);

// The font look of each written cell of the first sheet, from the sheet's and
// the styles' XML: "A1" -> "bold blue", "bold", "blue" or "".
QHash<QString, QString> CellLooks(const QString& path);
