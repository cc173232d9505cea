#pragma once

#include "link/ProgramRecord.h"
#include "render/AnimationCatalog.h"
#include "send/SendPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace cross {

class ProgramModel;
struct ProgramItem;

// What an item's records depend on besides the item: the animation catalog
// of the chosen display family, the language, and whether an FP display is
// among the addressed ones (then animations go by their catalog position).
struct RecordContext {
    AnimationCatalog catalog;
    int languageIndex = 0;
    bool fpAddressed = false;
};

// The animation code of catalog position `nameint` (from 1): the position
// itself when an FP display is addressed, else the language variant
// (`ColourIndex`) of the catalog's number there. nullopt when the catalog
// has no such position.
std::optional<uint8_t> AnimationCode(int nameint, const RecordContext& context);

// Bits 0..6 of an animation item's colour byte: 0 for the normal colours
// (`dirstr` "0"), else the colour list's entry for the language variant of
// the catalog's number (always through the catalog, FP or not; 0 past the
// list's end). nullopt when the catalog has no such position.
std::optional<int> AnimationColourValue(const ProgramItem& item, const RecordContext& context);

// The effect code a bitmap part carries in both effect fields: 3 goes as
// 0xFF and 4 as 0xFE.
uint8_t BitmapPartEffect(int inmodeint);

// The first text part under the next item number: a text of more parts goes
// as 8 parts of type 0xF6, then the rest as 0xF7.
inline constexpr int kPartsPerItemNumber = 8;

// Item `index` of the selected program as a send carries it, for displays
// of the bitmap models `bitmapModels` (`BitmapModelOfSerial`): a text's LED
// bytes are read now, through the editor's drawings, and kept.
PlannedItem PlanItem(const ProgramModel& model, int index, const RecordContext& context,
                     const QStringList& bitmapModels);

struct ItemRecords {
    QList<ProgramRecord> records;
    // Why the item cannot be sent to this display (an unreadable bitmap, an
    // animation outside the catalog): the whole send ends there.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The records of `item` for the display `serial`, in sending order.
// `itemNumber` is the display's counter: it is advanced before the item's
// records, and once more before the 0xF7 parts of a text of more than 8
// parts.
ItemRecords RecordsOfItem(const PlannedItem& item, const QByteArray& serial, uint8_t* itemNumber);

// Both at once: the records of item `index` of the selected program for
// `serial`.
ItemRecords BuildItemRecords(const ProgramModel& model, int index, const QByteArray& serial,
                             const RecordContext& context, uint8_t* itemNumber);

} // namespace cross
