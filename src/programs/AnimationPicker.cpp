/*
 * Holds the animation picker's per-entry settings and check marks, which load reads from the
 * selected program and apply writes back to it. load must run first, because it sets the size that
 * valid checks every index against in all the other members.
 */
#include "programs/AnimationPicker.h"

#include "programs/ProgramCodes.h"
#include "programs/ProgramModel.h"

namespace cross {

void AnimationPicker::load(const ProgramModel& model, const QStringList& names) {
    m_names = names;
    m_data = AllAnimationsData(int(names.size()));
    // Names beyond the 101 slots are dropped so that names, data and marks share one length; for
    // example, 120 names leave 101.
    m_names = m_names.mid(0, m_data.total);
    m_checked = QList<bool>(m_data.total, false);
    for (int i = 0; i < m_data.total; ++i)
        m_data.dirstr[size_t(i)] = QStringLiteral("0");
    const ProgramTable& table = model.selected();
    for (int s = 0; s < table.committed(); ++s) {
        const ProgramItem& it = table.slot[size_t(s)];
        // nameint is 1-based. An item whose code is not an animation, or is past the catalog, is
        // skipped; when an animation appears twice, the later item's settings win.
        const int i = it.nameint - 1;
        if (!IsAnimationCode(it.nameint) || !valid(i))
            continue;
        const auto k = size_t(i);
        m_checked[i] = true;
        m_data.inspeed[k] = it.inspeed;
        m_data.stoptime[k] = it.stoptime;
        m_data.Check_BB[k] = it.Check_BB;
        m_data.dirstr[k] = it.dirstr;
    }
}

bool AnimationPicker::setChecked(int i, bool on, int limit) {
    if (!valid(i))
        return false;
    // For example, with limit 3 and three entries checked, checking a fourth one is refused, while
    // unchecking an entry or checking one that is already checked is still allowed.
    if (on && !m_checked[i] && checkedCount() >= limit)
        return false;
    m_checked[i] = on;
    return true;
}

void AnimationPicker::setSpeedPosition(int i, int position) {
    // Positions outside 1..5 leave the value unchanged.
    if (valid(i) && position >= 1 && position <= 5)
        m_data.inspeed[size_t(i)] = kSpeedOfPosition[size_t(position - 1)];
}

void AnimationPicker::setPausePosition(int i, int position) {
    if (valid(i) && position >= 1 && position <= 5)
        m_data.stoptime[size_t(i)] = kPauseOfPosition[size_t(position - 1)];
}

void AnimationPicker::setStatic(int i, bool on) {
    if (valid(i))
        m_data.Check_BB[size_t(i)] = on ? 1 : 0;
}

void AnimationPicker::setColourChoice(int i, bool yes, int colourFlag) {
    if (valid(i))
        m_data.dirstr[size_t(i)] = yes ? QStringLiteral("0") : QString::number(colourFlag);
}

int AnimationPicker::apply(ProgramModel& model) const {
    // When DutyMode tests false, the program is left untouched and 0 is returned.
    if (!model.DutyMode)
        return 0;
    ProgramTable& table = model.selected();
    if (table.pending) { // an item prepared in the editor is dropped
        table.entries.pop_back();
        table.pending = false;
    }
    // Deleting from the end keeps the indexes of the items not yet visited from shifting.
    for (int s = model.selected().committed() - 1; s >= 0; --s)
        if (IsAnimationCode(model.item(s).nameint))
            model.DeleteItem(s);
    int added = 0;
    for (int i = 0; i < m_data.total; ++i) {
        // An entry that AddItem refuses is skipped and the loop goes on; the new item is taken to
        // be CurrentItem.
        if (!m_checked[i] || !model.AddItem(i + 1, m_names[i]))
            continue;
        ProgramItem& it = model.item(model.CurrentItem);
        const auto k = size_t(i);
        it.inspeed = m_data.inspeed[k];
        it.stoptime = m_data.stoptime[k];
        it.Check_BB = m_data.Check_BB[k];
        it.dirstr = m_data.dirstr[k];
        ++added;
    }
    return added;
}

} // namespace cross
