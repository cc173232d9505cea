#pragma once

#include <QStringList>

namespace cross {

class IniDocument;

// The entry effect names of the effect list, from the settings file: section
// `mode`, `count` names `mode1`..`modeN` ("Arrivée" and the number when
// missing).
QStringList EntryEffectNames(const IniDocument& settings);

} // namespace cross
