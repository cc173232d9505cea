#pragma once

#include "history/HistoryDatabase.h"
#include "history/HistoryKind.h"

#include <QString>
#include <array>

namespace cross {

class IniDocument;

// What the history list shows as an entry's name: the name of its kind in
// the language in force (`NewMessage` keys `HISTORYCLOCK` .. `HISTORYDUTY`
// of `kHistoryKinds`), so entries recorded under another language read in
// the user's words. The name an entry was recorded under stays in the
// database; it shows where the translation file has no name for the kind.
using HistoryKindNames = std::array<QString, kHistoryKinds.size()>;

// The kind names of a translation file; empty where it has none (no other
// language stands in).
HistoryKindNames HistoryKindNamesOf(const IniDocument& translations);
// Those of the language in force: the one the windows are translated into,
// else (on the command line) the settings' `Language`.
HistoryKindNames CurrentHistoryKindNames();

// The name `row` shows.
QString ShownEntryName(const HistoryListRow& row, const HistoryKindNames& names);

} // namespace cross
