#pragma once
// "The program's folder": the folder of the executable, where database.ini,
// database.key, ini/, htm/, xls/ and the pictures live. Tests point it at a
// temporary folder.
#include <QString>

namespace ProgramFolder {
QString path();                       // without a trailing slash
QString file(const QString& relative);  // path() + "/" + relative
void set(const QString& folder);  // another folder (installer, tests); empty: the executable's folder
}
