#pragma once
// Reading a written workbook as the zip package it is, for tests that look at
// its parts (styles, sheet XML) beside what the sheet reader gives back.
#include <QByteArray>
#include <QString>

// One part of the package at `path` ("xl/styles.xml"); empty when the package
// cannot be opened as a zip or has no such part.
QByteArray PackagePart(const QString& path, const char* part);
