/*
 * Stores the per-slot date windows and the byte helpers for them. Each slot keeps a flag, a
 * 14-byte packed block, start and end texts, and Tanswer, the flag byte followed by the block.
 * RebuildTanswer derives Tanswer, so any change to a slot's flag or block must be followed by it,
 * or Tanswer goes stale. copySlot and swapSlots move Tanswer along with the other arrays instead
 * of rebuilding it.
 */
#include "schedules/ItemDateWindowTable.h"

#include <utility>

namespace cross {

// Every slot starts with flag 0 and a zero block, so each Tanswer is 15 zero bytes.
TheDateAndTime::TheDateAndTime() {
    for (int slot = 0; slot < kDateWindowSlots; ++slot)
        RebuildTanswer(slot);
}

void TheDateAndTime::RebuildTanswer(int slot) {
    QByteArray answer;
    answer.reserve(1 + kDateTimeBytes);
    answer.append(char(flag[size_t(slot)]));
    for (uint8_t b : date_time[size_t(slot)])
        answer.append(char(b));
    Tanswer[size_t(slot)] = answer;
}

// The block is kept; clearing the flag and both texts means show finds nothing to reopen and opens
// on today.
void TheDateAndTime::releaseSlot(int slot) {
    const auto s = size_t(slot);
    flag[s] = 0;
    dates[s].clear();
    datee[s].clear();
    RebuildTanswer(slot);
}

void TheDateAndTime::copySlot(int from, int to) {
    const auto f = size_t(from);
    const auto t = size_t(to);
    flag[t] = flag[f];
    date_time[t] = date_time[f];
    dates[t] = dates[f];
    datee[t] = datee[f];
    // Tanswer is copied rather than rebuilt, so it matches the target only if the source slot's
    // Tanswer was current.
    Tanswer[t] = Tanswer[f];
}

void TheDateAndTime::swapSlots(int a, int b) {
    const auto x = size_t(a);
    const auto y = size_t(b);
    std::swap(flag[x], flag[y]);
    std::swap(date_time[x], date_time[y]);
    std::swap(dates[x], dates[y]);
    std::swap(datee[x], datee[y]);
    std::swap(Tanswer[x], Tanswer[y]);
}

uint8_t PackBcd(int value) {
    // Folded into 0..99, negatives included: 2024 gives 24, packed as 0x24, and -1 gives 99,
    // packed as 0x99.
    const int v = ((value % 100) + 100) % 100;
    return uint8_t(((v / 10) << 4) | (v % 10));
}

int UnpackBcd(uint8_t byte) {
    // Nibbles are not checked: 0x2A gives 2×10+10 = 30.
    return (byte >> 4) * 10 + (byte & 0x0F);
}

QString DateTimeToHex(const DateTimeBlock& block) {
    QByteArray raw(reinterpret_cast<const char*>(block.data()), kDateTimeBytes);
    return QString::fromLatin1(raw.toHex().toUpper());
}

bool DateTimeFromHex(const QString& hex, DateTimeBlock* block) {
    // Exactly 28 digits are required, and each pair is checked before conversion. The block is
    // written only after all 14 bytes parse, so a failure leaves it untouched.
    if (hex.size() != 2 * kDateTimeBytes)
        return false;
    DateTimeBlock out{};
    for (int i = 0; i < kDateTimeBytes; ++i) {
        const QString pair = hex.mid(2 * i, 2);
        for (QChar c : pair)
            if (!QStringLiteral("0123456789ABCDEFabcdef").contains(c))
                return false;
        const uint v = pair.toUInt(nullptr, 16);
        out[size_t(i)] = uint8_t(v);
    }
    *block = out;
    return true;
}

} // namespace cross
