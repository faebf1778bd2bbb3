#pragma once
// The regional-settings check (at every load of the login window) and the
// English (United States) enforcement (at every load of the main window).
// The enforcement writes the program's own settings store (platform
// Registry), never the desktop's settings; every date and number the program
// formats uses fixed en-US rules anyway.
#include <QString>

#include "platform/Registry.h"

// Converts "01 January 2010" ... "01 December 2010" under the user's locale.
// At the first that does not convert: the advice message, then
// ShowControlPanel(16).
void CheckRegionalSettings();
// 16: starts the desktop's region settings program, where one is installed,
// without waiting; otherwise nothing happens.
void ShowControlPanel(int applet);
// Unless the user locale's country is "United States": writes the 38
// English (United States) values under Control Panel\International.
void ForceEnglishUSRegionalSettings();
// One text of the user's locale (GetLocaleInfo); empty when unknown.
QString GetLocaleText(int code);
void WriteRegistryString(Registry::Root root, const QString& key, const QString& name, const QString& value);

// The values the enforcement writes, in order.
struct RegionalValue {
    const char* key;
    const char* name;
    const char* text;
};
const RegionalValue* EnglishUSValues(int* count);
