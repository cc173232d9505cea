/*
 * Keeps the rows of the display selection window, one tick each, and derives the master, the
 * synchronisation choice and the refusal text from the ticked rows. Load and Click both end in
 * afterChange, so any change of ticks drops a "yes" to synchronising. setSyncAnswer can set it
 * again only while syncPossible holds.
 */
#include "send/DisplaySelection.h"

#include "link/SendDatabase.h"
#include "programs/ProgramCodes.h"
#include "settings/Localization.h"

namespace cross {

namespace {
inline constexpr int kModelPrefix = 3;
} // namespace

void DisplaySelection::Load(const QList<KnownDisplay>& displays) {
    m_rows.clear();
    std::optional<int> family;
    for (const KnownDisplay& d : displays) {
        // A row starts ticked only when it is usable and its Using flag is set. The first ticked
        // row fixes the family: with ticked rows of families 2, 5, 2, the first and third keep
        // their ticks and the second loses it.
        Row row{d, d.usable && d.Using};
        if (row.ticked) {
            const int f = FamilyOfSerial(d.serial);
            row.ticked = !family || *family == f;
            family = family.value_or(f);
        }
        m_rows.append(row);
    }
    afterChange();
}

QStringList DisplaySelection::ticked() const {
    QStringList serials;
    for (const Row& r : m_rows)
        if (r.ticked)
            serials << r.display.serial;
    return serials;
}

void DisplaySelection::tickFamilyOnly(int family) {
    for (Row& r : m_rows)
        r.ticked = r.display.usable && FamilyOfSerial(r.display.serial) == family;
}

void DisplaySelection::Click(int row) {
    if (row < 0 || row >= m_rows.size() || !m_rows[row].display.usable)
        return;
    Row& clicked = m_rows[row];
    // The common family is read before the toggle, so it reflects only the rows that were already
    // ticked.
    const std::optional<int> current = CommonFamily(ticked());
    clicked.ticked = !clicked.ticked;
    const int family = FamilyOfSerial(clicked.display.serial);
    if (clicked.ticked && current && *current != family)
        tickFamilyOnly(family);
    // If the last ticked row was just unticked, the first usable row is ticked instead, and that
    // may be the same row again.
    if (ticked().isEmpty()) {
        for (Row& r : m_rows)
            if (r.display.usable) {
                r.ticked = true;
                break;
            }
    }
    afterChange();
}

void DisplaySelection::afterChange() {
    m_syncAnswer = false;
}

bool DisplaySelection::syncPossible() const {
    const QStringList serials = ticked();
    if (serials.size() < 2)
        return false;
    const QString model = serials.first().left(kModelPrefix);
    for (const QString& s : serials)
        if (s.left(kModelPrefix) != model)
            return false;
    return true;
}

void DisplaySelection::setSyncAnswer(bool yes) {
    m_syncAnswer = yes && syncPossible();
}

QString DisplaySelection::master() const {
    const QStringList serials = ticked();
    return serials.isEmpty() ? QString() : serials.first();
}

QString DisplaySelection::masterText(const QString& lbl3) const {
    return master() + QLatin1Char(' ') + lbl3;
}

QString DisplaySelection::refusal() const {
    const qsizetype n = ticked().size();
    if (n == 0)
        return MessageText("TickDisplays");
    if (n > kMaxSendDisplays)
        return MessageText("TooManyDisplays").arg(n).arg(kMaxSendDisplays);
    return {};
}

} // namespace cross
