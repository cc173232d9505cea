#pragma once

#include <QString>
#include <array>
#include <functional>

namespace cross {

class IniDocument;

// The settings object: one field per key of sections `time` and `bright`
// (except the special-day check marks), loaded and saved in one go by the
// history window. Arrays are indexed [day - 1][period - 1].
struct TimeAndBrightnessKeys {
    std::array<std::array<int, 2>, 7> Ftimestarth{};
    std::array<std::array<int, 2>, 7> Ftimestartm{};
    std::array<std::array<int, 2>, 7> Ftimeendh{};
    std::array<std::array<int, 2>, 7> Ftimeendm{};
    std::array<bool, 7> Ftimenonstop{};
    int FtimeNormalStartth = 9;
    int FtimeNormalStarttm = 0;
    int FtimeNormalCloseth = 18;
    int FtimeNormalClosetm = 0;
    bool FtimeNormalCheck = false;
    std::array<QString, 6> FtimeSpecialTimeYear;
    std::array<QString, 12> FtimeSpecialTime;
    int Fbrightbrightauto = 2;
    int Fbrightbright = 2;
    int FbrightSbrightauto = 2;
    int FbrightSbright = 2;

    TimeAndBrightnessKeys(); // the table's defaults

    void LoadSettings(const IniDocument* ini);
    void SaveSettings(IniDocument* ini) const;
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName) const;

    // One entry per field in key order; used by load, save and by callers
    // that address a field by its key name.
    struct Field {
        QString section;
        QString key;
        int* integer = nullptr;
        bool* boolean = nullptr;
        QString* text = nullptr;
    };
    void forEachField(const std::function<void(const Field&)>& fn);
    void forEachField(const std::function<void(const Field&)>& fn) const;
};

} // namespace cross
