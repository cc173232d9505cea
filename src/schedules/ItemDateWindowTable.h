#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace cross {

// Slots of the program tables; the date windows are indexed the same way.
inline constexpr int kDateWindowSlots = 45;
inline constexpr int kDateTimeBytes = 14;

using DateTimeBlock = std::array<uint8_t, kDateTimeBytes>;

// The per-item date windows (`TheDateAndTime`). One instance serves both
// programs: slot k belongs to the item at position k of whichever program
// is edited or sent.
struct TheDateAndTime {
    std::array<uint8_t, kDateWindowSlots> flag{};            // 1 = the slot has a window
    std::array<DateTimeBlock, kDateWindowSlots> date_time{}; // packed decimal, see below
    std::array<QString, kDateWindowSlots> dates;             // start date as shown, or "NO"
    std::array<QString, kDateWindowSlots> datee;             // end date as shown, or "NO"
    std::array<QByteArray, kDateWindowSlots> Tanswer;        // flag byte + the 14 bytes
    uint8_t Ctimeflag = 1;                                   // "NON-STOP" mode for all slots

    TheDateAndTime(); // Tanswer built for every slot

    // Rebuilds the wire form of a slot from its flag and block.
    void RebuildTanswer(int slot);

    // A slot no item holds a window in any more: freed by a deletion, reset
    // for a new program, or taken by a new item. The flag goes to 0 and the
    // dates the window would offer again are dropped, so the window opens on
    // today; the packed bytes stay, as the sign receives them behind flag 0.
    // (Only "Cancle" keeps the dates, to offer them again.)
    void releaseSlot(int slot);

    // Copies flag, block, dates, datee and Tanswer of one slot to another.
    void copySlot(int from, int to);
    void swapSlots(int a, int b);
};

// Byte layout of `date_time`.
enum DateTimeByte : int {
    StartYear = 0,
    StartMonth = 1,
    StartDay = 2,
    EndYear = 3,
    EndMonth = 4,
    EndDay = 5,
    StartHour = 6,
    StartMinute = 7,
    EndHour = 8,
    EndMinute = 9,
};

// Packed decimal: 23 -> 0x23. Values outside 0..99 keep their last two digits.
uint8_t PackBcd(int value);
// 0x23 -> 23; a nibble above 9 counts as its value (the byte read as written).
int UnpackBcd(uint8_t byte);

// The block as 28 upper-case hexadecimal digits, byte 0 first, and back.
QString DateTimeToHex(const DateTimeBlock& block);
bool DateTimeFromHex(const QString& hex, DateTimeBlock* block);

} // namespace cross
