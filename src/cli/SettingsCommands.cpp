// Settings and language commands on the data folder's settings file.
#include "cli/Cli.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross::cli {
namespace {

const Register
    settingsGet({{"settings", "get"},
                 "SECTION KEY [--default V]",
                 "Print a setting of tiaoping.ini (the built-in default when it is missing).",
                 {{"default", "V", "value to print when the key is missing"}},
                 [](Context& c) {
                     if (c.args.positional.size() != 2)
                         return c.usage(QStringLiteral("expected SECTION KEY"));
                     const QString section = c.args.positional[0];
                     const QString key = c.args.positional[1];
                     const QString def = c.args.has(QStringLiteral("default"))
                                             ? c.args.value(QStringLiteral("default"))
                                             : settingDefault(section, key).value_or(QString());
                     c.out << IniFile(DataFolder::settingsFile()).readString(section, key, def)
                           << "\n";
                     return int(ExitOk);
                 }});

const Register settingsSet({{"settings", "set"},
                            "SECTION KEY VALUE",
                            "Write a setting of tiaoping.ini, keeping the rest of the file.",
                            {},
                            [](Context& c) {
                                if (c.args.positional.size() != 3)
                                    return c.usage(QStringLiteral("expected SECTION KEY VALUE"));
                                IniFile ini(DataFolder::settingsFile());
                                if (!ini.writeString(c.args.positional[0], c.args.positional[1],
                                                     c.args.positional[2]))
                                    return c.fail(
                                        QStringLiteral("cannot write %1").arg(ini.path()));
                                return int(ExitOk);
                            }});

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
    {{"language", "set"}, "NAME", "Choose the user-interface language.", {}, [](Context& c) {
         if (c.args.positional.size() != 1)
             return c.usage(QStringLiteral("expected NAME"));
         const QString name = c.args.positional[0];
         if (!availableLanguages().contains(name))
             return c.usage(QStringLiteral("no translation file for \"%1\" (see crossctl "
                                           "language list)")
                                .arg(name));
         IniFile ini(DataFolder::settingsFile());
         if (!ini.writeString(qs(kLanguage), QStringLiteral("Language"), name))
             return c.fail(QStringLiteral("cannot write %1").arg(ini.path()));
         return int(ExitOk);
     }});

} // namespace
} // namespace cross::cli
