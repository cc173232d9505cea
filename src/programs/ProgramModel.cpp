/*
 * Edits the items of the selected program. Adding fills a fresh slot from a per-type table of
 * defaults; for a text item it also writes a blank bitmap under a name no other bitmap uses.
 * Deleting and moving shift three things together so they stay aligned by position: the slot array
 * with the item data, the date windows in `dates`, and the `entries` list of captions and check
 * marks. Every operation acts on selected(), so the add, delete and move operations refuse to act
 * until DutyMode is set.
 */
#include "programs/ProgramModel.h"

#include "render/AnimationCatalog.h"
#include "render/BmpFile.h"
#include "render/TextBitmapFiles.h"
#include "schedules/ItemDateWindow.h"
#include "settings/DataFolder.h"
#include "settings/TextBitmapFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcPrograms, "crossdesk.programs")

namespace cross {
namespace {

// One row of new-item defaults: the type code it matches and the starting modes, speeds and stop
// time copied into a new item.
struct NewItemRow {
    int code; // 0 = an animation
    uint8_t inmode;
    uint8_t outmode;
    uint8_t inspeed;
    uint8_t stoptime;
    uint8_t outspeed;
};
// New-item defaults per type.
inline constexpr std::array kNewItemDefaults{
    NewItemRow{FreeTextType, 3, 3, 3, 5, 5},
    NewItemRow{TwoLineTextType, 1, 1, 3, 5, 5},
    NewItemRow{0, 0, 0, 3, 5, 5},
    NewItemRow{DateType, 3, 0, 3, 5, 1},
    NewItemRow{TimeType, 1, 1, 3, 5, 5},
    NewItemRow{TemperatureType, 1, 1, 3, 5, 5},
};

// Every animation code maps to the row with code 0. Other codes match their own row, and a code
// without a row gives null.
const NewItemRow* defaultsFor(int nameint) {
    const int key = IsAnimationCode(nameint) ? 0 : nameint;
    for (const auto& row : kNewItemDefaults)
        if (row.code == key)
            return &row;
    return nullptr;
}

// Accepts animation codes 1..LastAnimationType, the date, time and temperature types and any text
// type. AddItem refuses every other code.
bool validType(int nameint) {
    return (nameint >= 1 && nameint <= LastAnimationType) || nameint == DateType ||
           nameint == TimeType || nameint == TemperatureType || IsTextType(nameint);
}

} // namespace

// Makes a 48 x 16 black RGB image saved as BMP. The write counts as successful when writeImageFile
// returns an empty error text.
bool WriteBlankTextBitmap(const QString& path) {
    QImage image(48, 16, QImage::Format_RGB888);
    image.fill(Qt::black);
    return writeImageFile(image, path, "BMP").isEmpty();
}

bool ProgramModel::AddItem(int nameint, const QString& name) {
    if (!DutyMode || !validType(nameint))
        return false;
    ProgramTable& table = selected();
    // k is the new item's slot and zero-based position; its caption number is k + 1.
    const int k = table.size();
    if (k >= MaxItems(*DutyMode))
        return false;
    const NewItemRow* row = defaultsFor(nameint);

    // A reused slot starts clean, so nothing of an earlier item leaks in.
    ProgramItem it;
    it.nameint = uint8_t(nameint);
    it.inmodeint = row->inmode;
    it.outmodeint = row->outmode;
    it.inspeed = row->inspeed;
    it.stoptime = row->stoptime;
    it.outspeed = row->outspeed;
    it.GBHDarray = CurrentFamily;
    // Only codes above LastAnimationType, the non-animation types, start with their label shown.
    it.showlab = nameint > LastAnimationType ? 1 : 0;

    QString captionName;
    // Example: a free text at k = 2 in a duty program gets the stem "Texte_2". With BitmapCounter
    // at 4, the first name tried is "Texte_2_5.bmp".
    if (IsTextType(nameint)) {
        const bool twoLine = nameint == TwoLineTextType;
        const QString stem = QString(twoLine ? QStringLiteral("Text2") : QStringLiteral("Texte")) +
                             (DutyMode == ProgramKind::Duty ? QLatin1Char('_') : QLatin1Char('.')) +
                             QString::number(k);
        // The folder is created with the program's first text item. When that fails, the item is
        // not added and nothing has changed yet.
        if (table.bitmapFolder.isEmpty()) {
            QString why;
            table.bitmapFolder = NewTextBitmapFolder(&why);
            if (table.bitmapFolder.isEmpty()) {
                qCWarning(lcPrograms) << "no folder for text bitmaps:" << why;
                return false;
            }
        }
        // A name no bitmap of this program has yet: a file may have counted
        // its bitmaps lower than it named them.
        const QDir folder(table.bitmapFolder);
        // The counter is raised before each try. A name taken by a file on disk or held by this
        // program is skipped, and the counter ends at the number used.
        do {
            ++BitmapCounter;
            it.dirstr = folder.filePath(stem + QLatin1Char('_') + QString::number(BitmapCounter) +
                                        QStringLiteral(".bmp"));
        } while (QFileInfo::exists(it.dirstr) || heldTextBitmap(it.dirstr));
        it.english_arabe = 1;
        if (twoLine) {
            it.Font5x7 = 1;
            it.datastring = QStringLiteral(" ");
        } else {
            it.fontsize = 9;
            it.showlab_1 = 96;
        }
        // A failed bitmap write is only logged; the item is still added.
        if (!WriteBlankTextBitmap(it.dirstr))
            qCWarning(lcPrograms) << "cannot write the text bitmap" << it.dirstr;
        captionName = QFileInfo(it.dirstr).completeBaseName();
    } else if (IsAnimationCode(nameint)) {
        it.dirstr = QStringLiteral("0");
        it.datastring = name.isEmpty() ? DefaultAnimationName(nameint) : name;
        captionName = it.datastring;
    } else {
        it.datastring = TypeCaption(nameint);
        captionName = it.datastring;
        if (DutyMode == ProgramKind::Duty)
            it.showlab_1 = 48;
    }

    table.slot[size_t(k)] = it;
    // A new item opens the date window on today, not on what an earlier
    // item left in its slot; a window of the other program's item at this
    // position is shared and stays.
    if (dates.flag[size_t(k)] == 0)
        dates.releaseSlot(k);
    table.entries.push_back({ItemCaption(k + 1, captionName), true});
    CurrentItem = k;
    return true;
}

bool ProgramModel::DeleteItem(int index) {
    ProgramTable& table = selected();
    const int n = table.size();
    if (!DutyMode || index < 0 || index >= n)
        return false;
    if (index == n - 1)
        table.pending = false;
    // Example: with 4 items, deleting index 1 copies slot 2 into 1 and slot 3 into 2, moving their
    // date windows too. Slot 3's window is then released, and its item data stays as it was.
    for (int s = index; s < n - 1; ++s) {
        // Every field moves down but `english_arabe` and `GBHDarray`, which
        // stay with their slot.
        ProgramItem& to = table.slot[size_t(s)];
        const uint8_t english_arabe = to.english_arabe;
        const int32_t GBHDarray = to.GBHDarray;
        to = table.slot[size_t(s + 1)];
        to.english_arabe = english_arabe;
        to.GBHDarray = GBHDarray;
        dates.copySlot(s + 1, s);
    }
    dates.releaseSlot(n - 1);
    table.entries.erase(table.entries.begin() + index);
    // Captions from the deleted position on get their new 1-based number. Their date prefix and
    // name are kept.
    for (int s = index; s < table.size(); ++s) {
        CaptionParts parts = SplitCaption(table.entries[size_t(s)].caption);
        parts.number = QString::number(s + 1);
        table.entries[size_t(s)].caption = JoinCaption(parts);
    }
    // The current item stays at the deleted position, or falls back to the new last item, or to -1
    // when nothing is left.
    CurrentItem = table.size() == 0 ? -1 : std::min(index, table.size() - 1);
    return true;
}

void ProgramModel::DeleteAllItems(bool fromDutyList) {
    ProgramTable& table = selected();
    table.entries.clear();
    table.pending = false;
    CurrentItem = -1;
    // A request from the duty list resets only the first 7 slots; otherwise every date-window slot
    // is reset.
    const int resetSlots = fromDutyList ? 7 : kDateWindowSlots;
    for (int s = 0; s < resetSlots; ++s)
        dates.releaseSlot(s);
}

// Swaps the item data, date windows, check marks and caption names and prefixes of two positions,
// then makes b current. Callers check both indexes first.
void ProgramModel::exchange(int a, int b) {
    ProgramTable& table = selected();
    std::swap(table.slot[size_t(a)], table.slot[size_t(b)]);
    dates.swapSlots(a, b);
    ProgramEntry& ea = table.entries[size_t(a)];
    ProgramEntry& eb = table.entries[size_t(b)];
    CaptionParts pa = SplitCaption(ea.caption);
    CaptionParts pb = SplitCaption(eb.caption);
    // The date prefix travels with its window; the numbers stay in place.
    std::swap(pa.prefix, pb.prefix);
    std::swap(pa.name, pb.name);
    ea.caption = JoinCaption(pa);
    eb.caption = JoinCaption(pb);
    std::swap(ea.checked, eb.checked);
    CurrentItem = b;
}

bool ProgramModel::MoveUp(int index) {
    // Only committed items move, and index 0 has nothing above it.
    if (!DutyMode || index < 1 || index >= selected().committed())
        return false;
    exchange(index, index - 1);
    return true;
}

bool ProgramModel::MoveDown(int index) {
    // The last committed item cannot go down, and with fewer than two committed items nothing
    // moves.
    if (!DutyMode || index < 0 || index > selected().committed() - 2)
        return false;
    exchange(index, index + 1);
    return true;
}

int ProgramModel::animationCount() const {
    const ProgramTable& table = selected();
    int count = 0;
    for (int s = 0; s < table.committed(); ++s)
        if (IsAnimationCode(table.slot[size_t(s)].nameint))
            ++count;
    return count;
}

void ProgramModel::setCaptionPrefix(int index, const QString& prefix) {
    ProgramEntry& e = entry(index);
    // The old date-window prefix is stripped first, so a new prefix replaces it rather than
    // stacking.
    e.caption = prefix + StripDateWindowPrefix(e.caption);
}

} // namespace cross
