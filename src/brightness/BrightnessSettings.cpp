/*
 * Turns the brightness kept in the settings file into the bytes sent to the sign, and models the
 * brightness window and chooser. Tables indexed by program kind give the setting keys and the
 * command bytes. readBrightness checks the stored mode and level. BrightnessForm holds the button
 * states and moves them to and from an IniDocument. BrightnessChooser reloads the form from the
 * file on show, OK and close, and fills SendDatabase.Brightness. Its close also writes the mode,
 * level and kind into the process-wide entryBrightness. QuickBrightnessButton does load, select
 * and save inside one file update.
 */
#include "brightness/BrightnessSettings.h"

#include "link/SendDatabase.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QLoggingCategory>
#include <algorithm>

namespace cross {
namespace {

Q_LOGGING_CATEGORY(lcBrightness, "crossdesk.brightness")

// Per program kind, in the order of ProgramKind's values.
struct BrightnessKeyRow {
    ProgramKind kind;
    std::string_view mode;
    std::string_view level;
};
// Rows are reached by size_t(kind), so their order must follow ProgramKind's values.
inline constexpr std::array kBrightnessKeyRows{
    BrightnessKeyRow{ProgramKind::Normal, "brightauto", "bright"},
    BrightnessKeyRow{ProgramKind::Duty, "Sbrightauto", "Sbright"},
};

// Command byte and trailing bytes per program kind.
struct BrightnessCommandRow {
    ProgramKind kind;
    uint8_t command;
    std::string_view tail;
};
inline constexpr std::array kBrightnessCommands{
    BrightnessCommandRow{ProgramKind::Normal, 0xDC, "\xFF\x27"},
    BrightnessCommandRow{ProgramKind::Duty, 0xDE, ""},
};

// Pins the Duty row in both tables, so reordering a table fails the build.
static_assert(kBrightnessKeyRows[size_t(ProgramKind::Duty)].kind == ProgramKind::Duty &&
              kBrightnessCommands[size_t(ProgramKind::Duty)].kind == ProgramKind::Duty);

// Levels run 1..3, and the same bound caps indexes at 0..3.
inline constexpr int kLevelCount = 3;

} // namespace

BrightnessKeys brightnessKeys(ProgramKind kind) {
    const BrightnessKeyRow& r = kBrightnessKeyRows[size_t(kind)];
    return {qs(r.mode), qs(r.level)};
}

int BrightnessIndex(int mode, int level) {
    // Mode 1 (automatic) gives 1 + 0 - 1 = 0 for any level. Mode 2 with level 1 gives 2 + 1·0 - 1
    // = 1, and with level 3 gives 2 + 1·2 - 1 = 3.
    return mode + (mode - 1) * (level - 1) - 1;
}

QByteArray BrightnessBytes(int index, ProgramKind kind) {
    const BrightnessCommandRow& r = kBrightnessCommands[size_t(kind)];
    // The digit must stay one of the four the sign knows.
    const int digit = std::clamp(index, 0, kLevelCount);
    QByteArray out;
    out += char(r.command);
    out += char('0' + digit);
    // The duty tail is empty, so duty commands are two bytes and normal commands are four.
    out += QByteArray(r.tail.data(), qsizetype(r.tail.size()));
    return out;
}

StoredBrightness readBrightness(const IniDocument& ini, ProgramKind kind) {
    const BrightnessKeys k = brightnessKeys(kind);
    const QString section = qs(kBright);
    StoredBrightness b;
    // A missing key reads as automatic mode and level 1.
    const int mode = ini.readInteger(section, k.mode, kBrightAutomatic);
    const int level = ini.readInteger(section, k.level, 1);
    // Any other mode, such as 0 or 3, and any level outside 1..3 keep the defaults, so index()
    // always lands in 0..3.
    if (mode == kBrightAutomatic || mode == kBrightManual)
        b.mode = mode;
    else
        qCWarning(lcBrightness) << k.mode << "=" << mode << "out of range, reads as 1";
    if (level >= 1 && level <= kLevelCount)
        b.level = level;
    else
        qCWarning(lcBrightness) << k.level << "=" << level << "out of range, reads as 1";
    return b;
}

void BrightnessForm::Load(const IniDocument& ini) {
    const StoredBrightness b = readBrightness(ini, m_kind);
    m_mode = b.mode;
    m_level = b.level;
    // Clearing first keeps a level checked by an earlier Load from lasting into automatic mode.
    m_levels.fill(false);
    if (b.mode == kBrightAutomatic) {
        m_automatic = true;
        m_manual = false;
        m_levelsEnabled = false;
    } else {
        m_automatic = false;
        m_manual = true;
        m_levelsEnabled = true;
        // readBrightness keeps b.level in 1..3, so the index is 0..2.
        m_levels[size_t(b.level - 1)] = true;
    }
}

void BrightnessForm::SelectAutomatic() {
    m_automatic = true;
    m_manual = false;
    m_levelsEnabled = false;
}

// The level buttons keep their checks, and nothing is saved until one is checked.
void BrightnessForm::SelectManual() {
    m_manual = true;
    m_automatic = false;
    m_levelsEnabled = true;
}

void BrightnessForm::CheckLevel(int level) {
    if (level < 1 || level > kLevelCount)
        return;
    m_levels.fill(false);
    m_levels[size_t(level - 1)] = true;
}

void BrightnessForm::Save(IniDocument& ini) const {
    const BrightnessKeys k = brightnessKeys(m_kind);
    const QString section = qs(kBright);
    // Nothing is written when automatic is unchecked and no enabled level is checked, so the
    // stored values stay.
    if (m_automatic)
        ini.writeInteger(section, k.mode, kBrightAutomatic);
    for (int l = 1; l <= kLevelCount; ++l)
        if (m_levels[size_t(l - 1)] && m_levelsEnabled) {
            ini.writeInteger(section, k.mode, kBrightManual);
            ini.writeInteger(section, k.level, l);
        }
}

bool BrightnessForm::Save(const QString& settingsPath) const {
    const IniUpdate written = updateIniFile(settingsPath, [this](IniDocument& ini) { Save(ini); });
    if (!written.ok)
        qCWarning(lcBrightness) << written.error;
    return written.ok;
}

EntryBrightness& entryBrightness() {
    // Built on the first call, and one per process.
    static EntryBrightness r;
    return r;
}

namespace {
// Selects a chooser or quick button's choice in the form.
void selectIndex(BrightnessForm& form, int index) {
    // Indexes of 0 or less choose automatic; those above 3 check level 3.
    if (index <= 0) {
        form.SelectAutomatic();
        return;
    }
    form.SelectManual();
    form.CheckLevel(std::min(index, kLevelCount));
}
} // namespace

void BrightnessChooser::reload() {
    m_form.Load(IniDocument::load(m_path));
}

int BrightnessChooser::FormShow() {
    reload();
    // Computed from the stored values, so manual level 2 highlights button 2.
    m_highlighted = BrightnessIndex(m_form.mode(), m_form.level());
    // It stays true until Ok; FormClose reports and clears it.
    m_notValidated = true;
    return m_highlighted;
}

void BrightnessChooser::ChooseButton(int index, SendDatabase& send) {
    // The index is clamped first, so the highlight, the bytes and the form agree.
    index = std::clamp(index, 0, kLevelCount);
    m_highlighted = index;
    send.Brightness = BrightnessBytes(index, m_form.kind());
    selectIndex(m_form, index);
}

bool BrightnessChooser::Ok(SendDatabase& send) {
    m_notValidated = false;
    // The form is reloaded after saving, so Brightness is built from what the file holds; after a
    // failed save that is the earlier stored choice.
    const bool saved = m_form.Save(m_path);
    reload();
    send.Brightness =
        BrightnessBytes(BrightnessIndex(m_form.mode(), m_form.level()), m_form.kind());
    return saved;
}

bool BrightnessChooser::FormClose() {
    reload();
    entryBrightness().EntryBright = m_form.level();
    entryBrightness().EntryBrightAuto = m_form.mode();
    entryBrightness().program = m_form.kind();
    // True unless Ok ran since FormShow; a second close without a new show returns false.
    const bool cancelled = m_notValidated;
    m_notValidated = false;
    return cancelled;
}

bool QuickBrightnessButton(int index, ProgramKind kind, const QString& settingsPath) {
    return updateIniFile(settingsPath,
                         [&](IniDocument& ini) {
                             BrightnessForm form(kind);
                             form.Load(ini);
                             selectIndex(form, std::clamp(index, 0, kLevelCount));
                             form.Save(ini);
                         })
        .ok;
}

} // namespace cross
