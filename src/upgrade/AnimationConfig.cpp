/*
 * Reads and writes an animation package's settings in an ini document: two integers under
 * "setting" and four names under "Country". The names go through one table of member pointers, so
 * loading and saving walk the same keys in the same order.
 */
#include "upgrade/AnimationConfig.h"

#include "settings/IniFile.h"

namespace cross {

namespace {
const QString kSetting = QStringLiteral("setting");
const QString kCountry = QStringLiteral("Country");

struct CountryKey {
    const char* key;
    QString AnimationConfig::*field;
};

const CountryKey kCountryKeys[] = {
    {"ENGLISH", &AnimationConfig::FCountryENGLISH},
    {"FRANCAIS", &AnimationConfig::FCountryFRANCAIS},
    {"ITALIANO", &AnimationConfig::FCountryITALIANO},
    {"NEDERLANDS", &AnimationConfig::FCountryNEDERLANDS},
};
} // namespace

// Resetting to the defaults first makes every absent key read as its default, and a null document
// leaves exactly the defaults.
void AnimationConfig::LoadSettings(const IniDocument* ini) {
    *this = AnimationConfig();
    if (!ini)
        return;
    FsettingStaticFrame =
        ini->readInteger(kSetting, QStringLiteral("StaticFrame"), FsettingStaticFrame);
    FsettingMirrorID = ini->readInteger(kSetting, QStringLiteral("MirrorID"), FsettingMirrorID);
    // Each read falls back to the field's freshly reset value.
    for (const CountryKey& c : kCountryKeys)
        this->*c.field = ini->readString(kCountry, QLatin1String(c.key), this->*c.field);
}

void AnimationConfig::SaveSettings(IniDocument* ini) const {
    if (!ini)
        return;
    ini->writeInteger(kSetting, QStringLiteral("StaticFrame"), FsettingStaticFrame);
    ini->writeInteger(kSetting, QStringLiteral("MirrorID"), FsettingMirrorID);
    for (const CountryKey& c : kCountryKeys)
        ini->writeString(kCountry, QLatin1String(c.key), this->*c.field);
}

// The result is true whatever the file held.
bool AnimationConfig::LoadFromFile(const QString& fileName) {
    const IniDocument doc = IniDocument::load(fileName);
    LoadSettings(&doc);
    return true;
}

// The existing file is loaded first and only these six keys are written into it; the result is
// whether the save succeeded.
bool AnimationConfig::SaveToFile(const QString& fileName) const {
    IniDocument doc = IniDocument::load(fileName);
    SaveSettings(&doc);
    return doc.save(fileName);
}

} // namespace cross
