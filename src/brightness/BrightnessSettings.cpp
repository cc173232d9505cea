#include "brightness/BrightnessSettings.h"

#include "programs/SendDatabase.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QLoggingCategory>
#include <algorithm>

namespace cross {
namespace {

Q_LOGGING_CATEGORY(lcBrightness, "crossdesk.brightness")

struct BrightnessKeyRow {
    bool duty;
    std::string_view mode;
    std::string_view level;
};
inline constexpr std::array kBrightnessKeyRows{
    BrightnessKeyRow{false, "brightauto", "bright"},
    BrightnessKeyRow{true, "Sbrightauto", "Sbright"},
};

// Command byte and trailing bytes per program kind.
struct BrightnessCommandRow {
    bool duty;
    uint8_t command;
    std::string_view tail;
};
inline constexpr std::array kBrightnessCommands{
    BrightnessCommandRow{false, 0xDC, "\xFF\x27"},
    BrightnessCommandRow{true, 0xDE, ""},
};

inline constexpr int kLevelCount = 3;

bool isDuty(int dutyMode) {
    return dutyMode != 0;
}

} // namespace

BrightnessKeys brightnessKeys(int dutyMode) {
    const BrightnessKeyRow& r = kBrightnessKeyRows[isDuty(dutyMode) ? 1 : 0];
    return {qs(r.mode), qs(r.level)};
}

int BrightnessIndex(int mode, int level) {
    return mode + (mode - 1) * (level - 1) - 1;
}

QByteArray BrightnessBytes(int index, int dutyMode) {
    const BrightnessCommandRow& r = kBrightnessCommands[isDuty(dutyMode) ? 1 : 0];
    // The digit must stay one of the four the sign knows.
    const int digit = std::clamp(index, 0, kLevelCount);
    QByteArray out;
    out += char(r.command);
    out += char('0' + digit);
    out += QByteArray(r.tail.data(), qsizetype(r.tail.size()));
    return out;
}

StoredBrightness readBrightness(const IniDocument& ini, int dutyMode) {
    const BrightnessKeys k = brightnessKeys(dutyMode);
    const QString section = qs(kBright);
    StoredBrightness b;
    const int mode = ini.readInteger(section, k.mode, kBrightAutomatic);
    const int level = ini.readInteger(section, k.level, 1);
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
    const StoredBrightness b = readBrightness(ini, m_dutyMode);
    m_mode = b.mode;
    m_level = b.level;
    m_levels.fill(false);
    if (b.mode == kBrightAutomatic) {
        m_automatic = true;
        m_manual = false;
        m_levelsEnabled = false;
    } else {
        m_automatic = false;
        m_manual = true;
        m_levelsEnabled = true;
        m_levels[size_t(b.level - 1)] = true;
    }
}

void BrightnessForm::SelectAutomatic() {
    m_automatic = true;
    m_manual = false;
    m_levelsEnabled = false;
}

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
    const BrightnessKeys k = brightnessKeys(m_dutyMode);
    const QString section = qs(kBright);
    if (m_automatic)
        ini.writeInteger(section, k.mode, kBrightAutomatic);
    for (int l = 1; l <= kLevelCount; ++l)
        if (m_levels[size_t(l - 1)] && m_levelsEnabled) {
            ini.writeInteger(section, k.mode, kBrightManual);
            ini.writeInteger(section, k.level, l);
        }
}

RecordedBrightness& recordedBrightness() {
    static RecordedBrightness r;
    return r;
}

namespace {
// Selects a chooser or quick button's choice in the form.
void selectIndex(BrightnessForm& form, int index) {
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
    m_highlighted = BrightnessIndex(m_form.mode(), m_form.level());
    m_notValidated = true;
    return m_highlighted;
}

void BrightnessChooser::ChooseButton(int index, SendDatabase& send) {
    index = std::clamp(index, 0, kLevelCount);
    m_highlighted = index;
    send.Brightness = BrightnessBytes(index, m_form.dutyMode());
    selectIndex(m_form, index);
}

bool BrightnessChooser::Ok(SendDatabase& send) {
    m_notValidated = false;
    const IniUpdate written = updateIniFile(m_path, [&](IniDocument& ini) { m_form.Save(ini); });
    const bool saved = written.ok;
    if (!saved)
        qCWarning(lcBrightness) << written.error;
    reload();
    send.Brightness =
        BrightnessBytes(BrightnessIndex(m_form.mode(), m_form.level()), m_form.dutyMode());
    return saved;
}

bool BrightnessChooser::FormClose() {
    reload();
    recordedBrightness().RecordedBright = m_form.level();
    recordedBrightness().RecordedBrightAuto = m_form.mode();
    const bool cancelled = m_notValidated;
    m_notValidated = false;
    return cancelled;
}

bool QuickBrightnessButton(int index, int dutyMode, const QString& settingsPath) {
    return updateIniFile(settingsPath,
                         [&](IniDocument& ini) {
                             BrightnessForm form(dutyMode);
                             form.Load(ini);
                             selectIndex(form, std::clamp(index, 0, kLevelCount));
                             form.Save(ini);
                         })
        .ok;
}

} // namespace cross
