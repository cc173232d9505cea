#pragma once

#include "programs/ProgramCodes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace cross {

// One slot of a program table: the fields of `TheAnimationData` for one item.
struct ProgramItem {
    uint8_t inmodeint = 0;     // entry effect code
    uint8_t outmodeint = 0;    // exit effect; text items: bitmap counter in files
    uint8_t inspeed = 0;       // 1, 2, 3, 5, 7 (1 fastest)
    uint8_t stoptime = 0;      // 1, 3, 5, 7, 9
    uint8_t english_arabe = 0; // text item marker, carried only
    uint8_t outspeed = 0;
    uint8_t nameint = 0;   // information type
    uint8_t showlab = 0;   // low 4 bits cross option, high 4 bits size class
    uint8_t showlab_1 = 0; // size code
    uint8_t Check_BB = 0;  // 1 = static
    QString datastring;    // the item's text or caption
    QString dirstr;        // bitmap path, picture path or colour choice
    int32_t fontItalic = 0;
    int32_t fontbold = 0; // low 4 bits bold, bit 4 "Inverser"
    int32_t fontunderline = 0;
    uint32_t fontsize = 0;
    int32_t Font5x7 = 0;
    int32_t GBHDarray = -1; // display family at creation
    uint8_t InfoColor = 0;  // bit 0 white text, bit 1 white cross

    bool operator==(const ProgramItem&) const = default;
};

// An entry of the program's item list: caption and check mark. The list is
// the authoritative one; the visible list of a window mirrors it.
struct ProgramEntry {
    QString caption; // "k:name", optionally after a date-window prefix
    bool checked = true;

    bool operator==(const ProgramEntry&) const = default;
};

struct ProgramTable {
    std::array<ProgramItem, kProgramSlots> slot;
    // Items in display order. While an item is pending (added by the editor
    // but not yet committed) it is the last entry and `pending` is set.
    std::vector<ProgramEntry> entries;
    bool pending = false;
    // Where this program's text bitmaps are written: a folder of its own
    // (settings/TextBitmapFolder.h), chosen with its first text item or when
    // it is opened; empty before.
    QString bitmapFolder;

    // Entries including a pending one.
    int size() const { return int(entries.size()); }
    // Committed items: what the visible list shows.
    int committed() const { return size() - (pending ? 1 : 0); }
};

// Captions: "k:name" with an optional date-window prefix in front.
struct CaptionParts {
    QString prefix; // date-window prefix, or empty
    QString number; // the position number before the first ':'
    QString name;   // after the first ':'
};
CaptionParts SplitCaption(const QString& caption);
QString JoinCaption(const CaptionParts& parts);
QString ItemCaption(int position, const QString& name);

// What a program list shows for an item: its caption, and beside it what the
// item shows when the caption does not say it (a text item's text, an
// animation's name): "1:Texte.0_1 — Bonjour".
QString ItemListText(const ProgramEntry& entry, const ProgramItem& item);

} // namespace cross
