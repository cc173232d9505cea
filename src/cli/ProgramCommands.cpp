// Program commands: show a program file, build one from a JSON description
// through the editor's own operations (programs/ProgramDescription.h holds
// the description both ways).
#include "cli/Cli.h"
#include "link/KnownDisplays.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramDescription.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramWideValues.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace cross::cli {
namespace {

// The flags of an item's listing line, from its description.
QString flagsText(const QJsonObject& o) {
    // The flags always start with enabled or disabled; the others appear only when set, in a fixed
    // order. Colour shows only when the key exists and is false. For example, {"enabled": true,
    // "cross": "x", "bold": true} gives "enabled,cross=x,bold".
    QStringList flags;
    flags << (o[QStringLiteral("enabled")].toBool() ? QStringLiteral("enabled")
                                                    : QStringLiteral("disabled"));
    if (o[QStringLiteral("static")].toBool())
        flags << QStringLiteral("static");
    if (o.contains(QStringLiteral("cross")))
        flags << QStringLiteral("cross=") + o[QStringLiteral("cross")].toString();
    if (o[QStringLiteral("inverse")].toBool())
        flags << QStringLiteral("inverse");
    if (o[QStringLiteral("white_text")].toBool())
        flags << QStringLiteral("white-text");
    if (o.contains(QStringLiteral("colour")) && !o[QStringLiteral("colour")].toBool())
        flags << QStringLiteral("colour=no");
    if (o.contains(QStringLiteral("size_class")))
        flags << QStringLiteral("size=") + o[QStringLiteral("size_class")].toString();
    for (const char* style : {"bold", "italic", "underline"})
        if (o[QLatin1String(style)].toBool())
            flags << QLatin1String(style);
    return flags.join(QLatin1Char(','));
}

int showProgram(Context& c) {
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    // A listing only reads: the file's bitmaps stay in the file.
    OpenOptions options;
    options.restoreBitmaps = false;
    // A file that could not be loaded at all fails with no output. One that loaded but has r.ok
    // false is still listed, and its failure is reported after the listing.
    const LoadResult r = OpenNewDATA(m, c.args.positional[0], options);
    if (!r.loaded)
        return c.fail(r.error);
    const int n = m.itemCount();
    const QJsonObject description = DescribeProgram(m);
    if (c.args.has(QStringLiteral("json"))) {
        c.out << QJsonDocument(description).toJson(QJsonDocument::Indented);
    } else {
        // Each model item is read alongside the description's item at the same index. The model
        // gives caption, effect, speed and pause; the description gives type, flags and window.
        const QJsonArray items = description[QStringLiteral("items")].toArray();
        for (int s = 0; s < n; ++s) {
            const ProgramItem& it = m.item(s);
            const QJsonObject o = items[s].toObject();
            QString window = QStringLiteral("none");
            // An item without a window object shows "none"; otherwise its from and to texts are
            // joined by " to ".
            if (o[QStringLiteral("window")].isObject()) {
                const QJsonObject w = o[QStringLiteral("window")].toObject();
                window = w[QStringLiteral("from")].toString() + QStringLiteral(" to ") +
                         w[QStringLiteral("to")].toString();
            }
            // One tab-separated line per item, numbered from 1. Speed and pause are converted by
            // Speedchange with selectors 0 and 1.
            c.out << s + 1 << "\t" << m.entry(s).caption << "\t"
                  << o[QStringLiteral("type")].toString() << "\teffect=" << int(it.inmodeint)
                  << "\tspeed=" << Speedchange(0, it.inspeed)
                  << "\tpause=" << Speedchange(1, it.stoptime) << "\t" << flagsText(o)
                  << "\twindow=" << window << "\n";
        }
        c.out << "items: " << n << "\n"
              << "nonstop: " << (m.dates.Ctimeflag ? "yes" : "no") << "\n"
              << "sync: " << (m.SyncDisplays ? "yes" : "no") << "\n"
              << "bright: " << m.ProgramBright << "\n"
              << "timesect: " << m.ProgramTimeSect << "\n";
    }
    if (!r.ok)
        return c.fail(r.error);
    return ExitOk;
}

int buildProgram(Context& c) {
    DescriptionBuild options;
    // The kind decides which program-wide values are read below. --family, when given, must name a
    // family FamilyOfFolderName accepts; otherwise it is a usage error.
    options.kind = c.args.has(QStringLiteral("duty")) ? ProgramKind::Duty : ProgramKind::Normal;
    if (c.args.has(QStringLiteral("family"))) {
        options.family = FamilyOfFolderName(c.args.value(QStringLiteral("family")));
        if (!options.family)
            return c.usage(QStringLiteral("--family must be FP, GB, HD or BC"));
    }
    // The family all known displays share, the effect count and the language index are passed too.
    // The build chooses between them and the description's own family, as the option's help lists.
    options.knownFamily = CommonFamily(ListKnownDisplays());
    options.effectCount = EffectCount();
    options.languageIndex = LanguageIndex();
    QFile descriptionFile(c.args.positional[0]);
    if (!descriptionFile.open(QIODevice::ReadOnly))
        return c.fail(QStringLiteral("cannot read %1").arg(descriptionFile.fileName()));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(descriptionFile.readAll(), &parseError);
    // A JSON syntax error is a usage error naming the file, the parser's message and the byte
    // offset.
    if (doc.isNull())
        return c.usage(QStringLiteral("%1: %2 at offset %3")
                           .arg(descriptionFile.fileName(), parseError.errorString())
                           .arg(parseError.offset));
    if (!doc.isObject())
        return c.usage(QStringLiteral("the description must be {\"items\": [ ... ]}"));

    ProgramModel m;
    const BuiltProgram built = BuildFromDescription(doc.object(), options, m);
    if (!built.ok())
        return built.fault == DescriptionFault::Description ? c.usage(built.error)
                                                            : c.fail(built.error);
    // The program-wide values come from the settings for this kind and the current time. The
    // description's bright and timesect replace them only when present.
    ProgramFileValues values = ProgramWideValues(
        options.kind, IniDocument::load(DataFolder::settingsFile()), QDateTime::currentDateTime());
    values.Bright = built.bright.value_or(values.Bright);
    values.TimeSect = built.timesect.value_or(values.TimeSect);
    const SaveResult saved = SaveNewDATA(m, c.args.positional[1], values);
    if (!saved.ok)
        return c.fail(saved.error);
    // Notes go to standard error only after the file is saved, each prefixed with the command
    // name.
    for (const QString& note : built.notes)
        c.err << "crossctl program build: " << note << "\n";
    c.out << "wrote " << m.itemCount() << " items to " << c.args.positional[1] << "\n";
    return ExitOk;
}

const Register programShow({{"program", "show"},
                            "FILE [--json]",
                            "Print a program file: one line per item and the program-wide values.",
                            {{"json", "", "print the program as JSON"}},
                            showProgram,
                            true,
                            {1, 1}});

// The description's keys, then an example and where files go.
const QString kBuildDetails = DescriptionKeysHelp() + QStringLiteral(R"(
"crossctl program show FILE --json" prints a program in this form; building it
again gives the same program, and the same bytes on the line. A value an item
already has is taken as it is, even where the editor's control is locked.

Example: {"items": [{"type": "text", "text": "Pharmacie de garde", "size": 12,
  "bold": true, "window": {"from": "2025-12-24 08:00", "to": "2025-12-26 20:00"}},
  {"type": "time", "effect": 13}, {"type": "animation", "number": 3}]}
OUT.db is a path like any other (relative to the current folder); program
files usually live in the data folder's "Data1" (normal) and "Data2" (duty).)");

const Register programBuild(
    {{"program", "build"},
     "PROGRAM.json OUT.db [--duty] [--family FP|GB|HD|BC]",
     "Compose a program file from a JSON description of its items (as \"program show "
     "--json\" prints one).",
     {{"duty", "", "build the duty program"},
      {"family", "FP|GB|HD|BC",
       "the displays the file is for: their animation catalog and text width (720 pixels "
       "for FP, GB and BC, 1080 for HD); default: the description's \"family\", else "
       "the family all known displays share, else the start-up catalog and 1080 pixels"}},
     buildProgram,
     true,
     {2, 2},
     kBuildDetails});

} // namespace
} // namespace cross::cli
