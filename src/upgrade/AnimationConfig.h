#pragma once

#include <QString>

namespace cross {

class IniDocument;

// The settings of one animation package, "Config.ini" beside its ".txtbin":
// section `setting` (StaticFrame, MirrorID) and section `Country` (the
// animation's name per language). The upgrade sends only the two settings.
struct AnimationConfig {
    int FsettingStaticFrame = 3;
    int FsettingMirrorID = 126;
    QString FCountryENGLISH = QStringLiteral("Animation 126");
    QString FCountryFRANCAIS = QStringLiteral("Animation 126");
    QString FCountryITALIANO = QStringLiteral("Animation 126");
    QString FCountryNEDERLANDS = QStringLiteral("Animation 126");

    // Every missing key reads as its default, not as the value before.
    void LoadSettings(const IniDocument* ini);
    void SaveSettings(IniDocument* ini) const;
    // A missing file gives the defaults.
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName) const;
};

} // namespace cross
