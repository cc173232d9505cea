#pragma once

#include <QStringList>

namespace cross {

class IniDocument;

// The entry effect names of the effect list: section `mode` of the settings
// file, `count` names `mode1`..`modeN`. A name the settings file does not
// set (or sets to the name the program once shipped there) comes from
// section `Effects` of the translation file, else "Arrivée" and the number.
QStringList EntryEffectNames(const IniDocument& settings, const IniDocument& translation);

} // namespace cross
