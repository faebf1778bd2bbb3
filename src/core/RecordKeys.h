#pragma once
// The keys, codes and marks the registers write.
#include <QDateTime>
#include <QString>

// "yyyyMMdd-<code>": the Faktur of a day's scan record.
QString DailyRecordKey(const QDateTime& moment, const QString& studentCode);
// "yyyyMM-<code>": the Faktur of a student's monthly sheet.
QString MonthlyRecordKey(const QDateTime& moment, const QString& studentCode);
// The same from a typed month and year (month assignment): a month of one
// digit is padded ("5" -> "05"). Empty when the month is not 1..12 or the
// year is not four digits.
QString MonthlyRecordKey(const QString& month, const QString& year, const QString& studentCode);
// "PRE-yyyyMMddHHmm-####": the Faktur of a row added by hand; the last four
// digits of the counter value.
QString ManualRecordCode(const QDateTime& moment, const QString& counterValue);
// "H hh:mm": the mark a scan writes into the day cell.
QString PresenceMark(const QDateTime& moment);
// "T01".."T31": the day cell of a date.
QString DayCellColumn(int day);
