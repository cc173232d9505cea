#pragma once

#include "programs/AnimationData.h"

#include <QList>
#include <QStringList>

namespace cross {

class ProgramModel;

// The animation picker (`AnimationPickerWindow`) as a model: one entry per
// catalog name in `TheAnimationData` form, each with its own speed, pause,
// static and colour choice, and a check mark for the animations the program
// is to hold.
class AnimationPicker {
  public:
    // On show: every name with the defaults (speed 3, pause 5, moving,
    // colour "0"); the animations already in the selected program are
    // checked and bring their settings.
    void load(const ProgramModel& model, const QStringList& names);

    int count() const { return m_data.total; }
    const QString& name(int i) const { return m_names[i]; }
    const TheAnimationData& data() const { return m_data; }
    bool checked(int i) const { return m_checked.value(i); }
    int checkedCount() const { return int(m_checked.count(true)); }

    // Checking an entry beyond `limit` checked entries is refused: false,
    // and the entry stays unchecked.
    bool setChecked(int i, bool on, int limit);
    void setSpeedPosition(int i, int position); // 1..5
    void setPausePosition(int i, int position); // 1..5
    void setStatic(int i, bool on);
    // "YES" stores "0", "NO" the animation's colour flag value.
    void setColourChoice(int i, bool yes, int colourFlag);

    // OK: removes every animation item of the selected program (the last
    // first), then appends the checked entries in list order while the
    // program has room. Returns the number appended.
    int apply(ProgramModel& model) const;

  private:
    bool valid(int i) const { return i >= 0 && i < m_data.total; }

    TheAnimationData m_data;
    QList<bool> m_checked;
    QStringList m_names;
};

} // namespace cross
