#pragma once

#include "common/ProgramKind.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace cross {

class ProgramModel;

// A program as JSON text, so it can live in version control, be edited by a
// script and be built again: what `crossctl program show --json` prints and
// `crossctl program build` reads back. One schema both ways: an item holds
// the keys its type takes, with the values the item editor's controls
// offer; what follows from them (codes, captions, bitmap names, counters)
// is left out. Building a description through the editor's operations
// gives back the same description and the same bytes on the line.
//
// {"items": [ITEM, ...], "nonstop": bool, "sync": bool, "family": "HD" | null,
//  "bright": mode x 16 + level, "timesect": "..."}; only "items" is required.

// The description of the selected program of `model`.
QJsonObject DescribeProgram(const ProgramModel& model);

// The keys of a description with their values and the item types that take
// them, for `crossctl program build --help`.
QString DescriptionKeysHelp();

// What a build needs besides the description.
struct DescriptionBuild {
    ProgramKind kind = ProgramKind::Normal;
    // The displays the program is for, as the command line names them; the
    // description's "family" must agree. Without either: `knownFamily`.
    std::optional<int> family;
    std::optional<int> knownFamily; // the family the known displays share
    int effectCount = 18;           // the entry effects offered
    int languageIndex = 0;          // for the animation catalog's colours
};

// Where a refused description is at fault: in itself (a usage error), in
// asking for something this installation does not offer, such as an
// animation outside its catalog, or in the file system (text bitmaps).
enum class DescriptionFault { None, Description, Installation, FileSystem };

struct BuiltProgram {
    DescriptionFault fault = DescriptionFault::None;
    QString error;
    QStringList notes; // what the editor changed on its own (texts cut to fit)
    // The program-wide values the description gives; the caller takes the
    // settings' for those it does not.
    std::optional<int32_t> bright;
    std::optional<QString> timesect;
    bool ok() const { return fault == DescriptionFault::None; }
};

// Builds `description` into `model` (emptied first) as the `kind` program,
// item by item through the editor: the type button or the animation list,
// the option controls, the rendering of a text, "OK", the check mark and
// the date window. A value the item already has is taken as it is, so a
// control the editor locks (the speed of a static item, the effect of a
// large clock) refuses only a value it would change.
BuiltProgram BuildFromDescription(const QJsonObject& description, const DescriptionBuild& options,
                                  ProgramModel& model);

} // namespace cross
