#pragma once

#include "common/ProgramKind.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace cross {

class IniDocument;
struct SendDatabase;

// Automatic brightness or one of three fixed levels, kept separately for
// the normal program and the duty program.

// The program whose keys and bytes apply: before any program is started or
// opened the duty ones do, as they always have.
constexpr ProgramKind BrightnessProgram(std::optional<ProgramKind> dutyMode) {
    return dutyMode.value_or(ProgramKind::Duty);
}

inline constexpr int kBrightAutomatic = 1;
inline constexpr int kBrightManual = 2;

struct BrightnessKeys {
    QString mode;  // `brightauto` / `Sbrightauto`
    QString level; // `bright` / `Sbright`
};
BrightnessKeys brightnessKeys(ProgramKind kind);

// index = mode + (mode - 1) × (level - 1) - 1: 0 automatic, 1..3 manual level.
int BrightnessIndex(int mode, int level);

// The command data for `SendDatabase.Brightness`: 0xDC, digit, 0xFF 0x27 for
// the normal program; 0xDE, digit for the duty program. Index 0..3.
QByteArray BrightnessBytes(int index, ProgramKind kind);

// Mode and level as stored, with the window's defaults (1 and 1). Values
// outside their range read as the default.
struct StoredBrightness {
    int mode = kBrightAutomatic;
    int level = 1;
    int index() const { return BrightnessIndex(mode, level); }
};
StoredBrightness readBrightness(const IniDocument& ini, ProgramKind kind);

// The brightness window `Tbrightform` as a model: the two radio buttons and
// the three level buttons with their checked and enabled states.
class BrightnessForm {
  public:
    explicit BrightnessForm(ProgramKind kind = ProgramKind::Normal) : m_kind(kind) {}

    ProgramKind kind() const { return m_kind; }
    void setKind(ProgramKind kind) { m_kind = kind; }

    // `FormShow`: mode 1 checks "Automatique" and clears and disables the
    // levels; mode 2 checks "Manuelle", enables the levels and checks the
    // stored one.
    void Load(const IniDocument& ini);
    // `RadioButton1Click` / `RadioButton2Click`.
    void SelectAutomatic();
    void SelectManual();
    // Checks one level button (1..3) and unchecks the others.
    void CheckLevel(int level);
    // "Valider": writes mode 1 when "Automatique" is checked; mode 2 and the
    // level for a level button that is checked and enabled.
    void Save(IniDocument& ini) const;
    // "Valider" on the settings file at `settingsPath`; false when it could
    // not be written.
    bool Save(const QString& settingsPath) const;

    bool automaticChecked() const { return m_automatic; }
    bool manualChecked() const { return m_manual; }
    bool levelsEnabled() const { return m_levelsEnabled; }
    bool levelChecked(int level) const { return m_levels[size_t(level - 1)]; }
    int mode() const { return m_mode; }
    int level() const { return m_level; }

  private:
    ProgramKind m_kind;
    int m_mode = kBrightAutomatic; // as loaded
    int m_level = 1;
    bool m_automatic = true;
    bool m_manual = false;
    bool m_levelsEnabled = false;
    std::array<bool, 3> m_levels{};
};

// The values the history records at every close of the chooser.
struct RecordedBrightness {
    int RecordedBright = 1;     // level
    int RecordedBrightAuto = 1; // mode
    // Whose keys they were read from: a restore puts them back there.
    ProgramKind program = ProgramKind::Normal;
};
// Process-wide, read by the history recorder.
RecordedBrightness& recordedBrightness();

// The chooser `TfrmNewBright` with its four image buttons (0 automatic,
// 1..3 levels) over the form model. Settings are read from and written to
// the file at `settingsPath`.
class BrightnessChooser {
  public:
    BrightnessChooser(QString settingsPath, ProgramKind kind)
        : m_path(std::move(settingsPath)), m_form(kind) {}

    // `FormShow`: loads the form; returns the index of the button to
    // highlight. Marks the chooser as not validated.
    int FormShow();
    // An image button: highlights it, sets `Brightness` and selects the
    // choice in the form (nothing is saved yet).
    void ChooseButton(int index, SendDatabase& send);
    // "OK": saves, reloads, rebuilds `Brightness` from the stored values.
    // False when the settings file could not be written.
    bool Ok(SendDatabase& send);
    // `FormClose`: reloads and records the stored mode and level. Returns
    // true when the chooser was closed without "OK" (a send in progress is
    // then cancelled).
    bool FormClose();

    int highlighted() const { return m_highlighted; }
    const BrightnessForm& form() const { return m_form; }
    // The program whose settings and command bytes apply from the next
    // showing on.
    void setKind(ProgramKind kind) { m_form.setKind(kind); }

  private:
    void reload();

    QString m_path;
    BrightnessForm m_form;
    int m_highlighted = 0;
    bool m_notValidated = false;
};

// The main window's quick buttons: select, save and highlight; `Brightness`
// is left alone. False when the file could not be written.
bool QuickBrightnessButton(int index, ProgramKind kind, const QString& settingsPath);

} // namespace cross
