#pragma once

#include "programs/ProgramTable.h"
#include "schedules/ItemDateWindowTable.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace cross {

// The two programs, their date windows and the state that selects between
// them. The main window holds the only instance; every other window and the
// command line act on it through these operations.
class ProgramModel {
  public:
    // The program being edited or sent; none before the first is started or opened.
    std::optional<ProgramKind> DutyMode;
    int CurrentItem = -1;   // index of the item being edited
    int CurrentFamily = -1; // family of the displays chosen in this run
    int BitmapCounter = -1; // number of the next text bitmap file
    bool SyncDisplays = false;
    int32_t ProgramBright = 0; // automatic flag x 16 + level of the loaded program
    QString ProgramTimeSect;   // schedule string of the loaded program

    std::array<ProgramTable, 2> programs; // [0] normal, [1] duty
    TheDateAndTime dates;

    // The selected program; the normal one while none is selected.
    ProgramTable& selected() { return programs[DutyMode == ProgramKind::Duty ? 1 : 0]; }
    const ProgramTable& selected() const { return programs[DutyMode == ProgramKind::Duty ? 1 : 0]; }
    ProgramItem& item(int index) { return selected().slot[size_t(index)]; }
    const ProgramItem& item(int index) const { return selected().slot[size_t(index)]; }
    ProgramEntry& entry(int index) { return selected().entries[size_t(index)]; }
    int itemCount() const { return selected().size(); }

    // Appends an item of type `nameint` to the selected program with the
    // new-item defaults and makes it current; `name` is an animation's name
    // (1..136: its catalog position). Picture items (42) are not offered:
    // 42 counts as the catalog position. False (nothing changed) when no
    // program is selected or the program is full.
    bool AddItem(int nameint, const QString& name = QString());

    // Removes item i; later items move down one slot with their check marks
    // and date windows (`english_arabe` and `GBHDarray` stay with their
    // slot), captions are renumbered.
    bool DeleteItem(int index);
    // Clears the selected program. The date windows of all 45 slots are
    // reset, or of slots 0..6 only when the duty list's button asked.
    void DeleteAllItems(bool fromDutyList = false);
    // Exchange with the neighbour; the position numbers stay in place.
    bool MoveUp(int index);
    bool MoveDown(int index);
    void SelectItem(int index) { CurrentItem = index; }

    // The number of animation items (codes below 137) among the committed
    // items of the selected program.
    int animationCount() const;

    // Sets a caption's date-window prefix ("" removes it) in the selected
    // program's list.
    void setCaptionPrefix(int index, const QString& prefix);

  private:
    void exchange(int a, int b);
};

// Writes the black 48 x 16 bitmap of a new text item; false when the file
// cannot be written.
bool WriteBlankTextBitmap(const QString& path);

} // namespace cross
