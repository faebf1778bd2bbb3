#pragma once
// A moment as the reports and the home screen write it, with the Indonesian day name.
#include <QDateTime>
#include <QString>

// "Senin, 27-05-2024 14:35"
QString FormatIndonesianDateTime(const QDateTime& dt);
