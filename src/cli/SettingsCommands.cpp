// Settings and language commands on the data folder's settings file.
#include "brightness/BrightnessSettings.h"
#include "cli/Cli.h"
#include "common/ProgramKind.h"
#include "schedules/OpeningHours.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross::cli {
namespace {

// The keys the windows read with defaults of their own (the opening-hours
// window and the brightness chooser), with those defaults.
const IniDocument& windowDefaults() {
    static const IniDocument doc = [] {
        IniDocument d;
        OpeningHours::FormShow(IniDocument()).writeKeys(d);
        const StoredBrightness stored;
        for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
            const BrightnessKeys keys = brightnessKeys(kind);
            d.writeInteger(qs(kBright), keys.mode, stored.mode);
            d.writeInteger(qs(kBright), keys.level, stored.level);
        }
        return d;
    }();
    return doc;
}

// Says which default `settings get` printed for a key that is not set.
QString defaultNote(const QString& section, const QString& key, const std::optional<QString>& def) {
    QString note = QStringLiteral("[%1] %2 is not set in tiaoping.ini; ").arg(section, key);
    if (!def)
        return note + QStringLiteral("no built-in default, printed an empty value");
    note += QStringLiteral("printed the settings object's default");
    const QString windows = windowDefaults().readString(section, key, *def);
    if (windows != *def)
        note += QStringLiteral(" (the windows, the sends and program files read %1)").arg(windows);
    return note;
}

const Register settingsGet(
    {{"settings", "get"},
     "SECTION KEY [--default V]",
     "Print a setting of tiaoping.ini; for a key that is not set, the built-in default (and a "
     "note on stderr saying which default).",
     {{"default", "V", "value to print when the key is missing"}},
     [](Context& c) {
         const QString section = c.args.positional[0];
         const QString key = c.args.positional[1];
         const IniDocument ini = IniFile(DataFolder::settingsFile()).document();
         if (ini.hasKey(section, key)) {
             c.out << ini.readString(section, key) << "\n";
         } else if (c.args.has(QStringLiteral("default"))) {
             c.out << c.args.value(QStringLiteral("default")) << "\n";
         } else {
             const std::optional<QString> def = settingDefault(section, key);
             c.out << def.value_or(QString()) << "\n";
             c.err << "crossctl settings get: " << defaultNote(section, key, def) << "\n";
         }
         return int(ExitOk);
     },
     false,
     {2, 2}});

const Register settingsSet({{"settings", "set"},
                            "SECTION KEY VALUE",
                            "Write a setting of tiaoping.ini, keeping the rest of the file.",
                            {},
                            [](Context& c) {
                                const QStringList& a = c.args.positional;
                                const QString problem = iniEntryProblem(a[0], a[1], a[2]);
                                if (!problem.isEmpty())
                                    return c.usage(problem);
                                IniFile ini(DataFolder::settingsFile());
                                if (!ini.writeString(a[0], a[1], a[2]))
                                    return c.fail(ini.error());
                                return int(ExitOk);
                            },
                            false,
                            {3, 3}});

const Register languageList({{"language", "list"},
                             "",
                             "List the languages that have a translation file; * marks the "
                             "current one.",
                             {},
                             [](Context& c) {
                                 const QString current = currentLanguage();
                                 for (const QString& l : availableLanguages())
                                     c.out << (l == current ? "* " : "  ") << l << "\n";
                                 return int(ExitOk);
                             }});

const Register languageSet(
    {{"language", "set"},
     "NAME",
     "Choose the user-interface language.",
     {},
     [](Context& c) {
         const QString name = c.args.positional[0];
         if (!availableLanguages().contains(name))
             return c.usage(QStringLiteral("no translation file for \"%1\" (see crossctl "
                                           "language list)")
                                .arg(name));
         IniFile ini(DataFolder::settingsFile());
         if (!ini.writeString(qs(kLanguage), QStringLiteral("Language"), name))
             return c.fail(ini.error());
         return int(ExitOk);
     },
     false,
     {1, 1}});

} // namespace
} // namespace cross::cli
