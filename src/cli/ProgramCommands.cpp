// Program commands: show a program file, build one from a JSON description
// through the editor's own operations.
#include "cli/Cli.h"
#include "link/KnownDisplays.h"
#include "programs/ItemEditor.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramFileFormat.h"
#include "programs/ProgramWideValues.h"
#include "render/RenderModels.h"
#include "schedules/ItemDateWindow.h"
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

struct TypeName {
    const char* name;
    int nameint; // 0: an animation
};
constexpr TypeName kTypeNames[] = {
    {"animation", 0},       {"date", DateType},
    {"time", TimeType},     {"temperature", TemperatureType},
    {"text", FreeTextType}, {"text2", TwoLineTextType},
};

struct CrossName {
    CrossOption cross;
    const char* name;
};
constexpr CrossName kCrossNames[] = {
    {CrossOption::None, "none"}, {CrossOption::Green, "green"}, {CrossOption::White, "white"}};

struct SizeClassName {
    SizeClass size;
    const char* name;
};
constexpr SizeClassName kSizeClassNames[] = {
    {SizeClass::Small, "small"}, {SizeClass::Medium, "medium"}, {SizeClass::Large, "large"}};

// The row of a name table whose name is `name`.
template <typename Row, size_t N> const Row* rowNamed(const Row (&rows)[N], const QString& name) {
    for (const Row& r : rows)
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}

QString typeName(int nameint) {
    if (nameint == PictureType)
        return QStringLiteral("picture");
    for (const auto& t : kTypeNames)
        if (t.nameint == nameint)
            return QLatin1String(t.name);
    return QStringLiteral("animation");
}

QString crossName(int showlab) {
    for (const auto& r : kCrossNames)
        if (int(r.cross) == CrossOptionOf(showlab))
            return QLatin1String(r.name);
    return QString::number(CrossOptionOf(showlab));
}

QString sizeClassName(int showlab) {
    for (const auto& r : kSizeClassNames)
        if (int(r.size) == SizeClassOf(showlab))
            return QLatin1String(r.name);
    return QString();
}

// "YYYY-MM-DD HH:MM" ends of a slot's window.
std::pair<QString, QString> windowEnds(const TheDateAndTime& d, int s) {
    const DateTimeBlock& b = d.date_time[size_t(s)];
    const auto end = [&](int year, int hour) {
        return QStringLiteral("%1-%2-%3 %4:%5")
            .arg(2000 + UnpackBcd(b[size_t(year)]))
            .arg(UnpackBcd(b[size_t(year + 1)]), 2, 10, QLatin1Char('0'))
            .arg(UnpackBcd(b[size_t(year + 2)]), 2, 10, QLatin1Char('0'))
            .arg(UnpackBcd(b[size_t(hour)]), 2, 10, QLatin1Char('0'))
            .arg(UnpackBcd(b[size_t(hour + 1)]), 2, 10, QLatin1Char('0'));
    };
    return {end(StartYear, StartHour), end(EndYear, EndHour)};
}

QJsonObject itemJson(const ProgramModel& m, int s) {
    const ProgramItem& it = m.item(s);
    const ProgramEntry& e = m.selected().entries[size_t(s)];
    QJsonObject o;
    o[QStringLiteral("position")] = s + 1;
    o[QStringLiteral("caption")] = e.caption;
    o[QStringLiteral("type")] = typeName(it.nameint);
    o[QStringLiteral("nameint")] = it.nameint;
    o[QStringLiteral("effect")] = it.inmodeint;
    o[QStringLiteral("speed")] = Speedchange(0, it.inspeed);
    o[QStringLiteral("pause")] = Speedchange(1, it.stoptime);
    o[QStringLiteral("inspeed")] = it.inspeed;
    o[QStringLiteral("stoptime")] = it.stoptime;
    o[QStringLiteral("enabled")] = e.checked;
    o[QStringLiteral("static")] = it.Check_BB == 1;
    o[QStringLiteral("cross")] = crossName(it.showlab);
    o[QStringLiteral("inverse")] = IsInverse(it.fontbold);
    o[QStringLiteral("white_text")] = WhiteText(it.InfoColor);
    if (IsAnimationCode(it.nameint))
        o[QStringLiteral("colour")] = it.dirstr == QLatin1String("0");
    if (!sizeClassName(it.showlab).isEmpty())
        o[QStringLiteral("size_class")] = sizeClassName(it.showlab);
    o[QStringLiteral("fontsize")] = qint64(it.fontsize);
    if (IsTextType(it.nameint)) {
        o[QStringLiteral("text")] = it.datastring;
        o[QStringLiteral("bold")] = IsBold(it.fontbold);
        o[QStringLiteral("italic")] = it.fontItalic != 0;
        o[QStringLiteral("underline")] = it.fontunderline != 0;
    }
    if (m.dates.flag[size_t(s)]) {
        const auto [from, to] = windowEnds(m.dates, s);
        o[QStringLiteral("window")] =
            QJsonObject{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    } else {
        o[QStringLiteral("window")] = QJsonValue::Null;
    }
    return o;
}

QString flagsText(const QJsonObject& o) {
    QStringList flags;
    flags << (o[QStringLiteral("enabled")].toBool() ? QStringLiteral("enabled")
                                                    : QStringLiteral("disabled"));
    if (o[QStringLiteral("static")].toBool())
        flags << QStringLiteral("static");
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
    const LoadResult r = OpenNewDATA(m, c.args.positional[0], options);
    if (!r.loaded)
        return c.fail(r.error);
    const int n = m.itemCount();
    if (c.args.has(QStringLiteral("json"))) {
        QJsonArray items;
        for (int s = 0; s < n; ++s)
            items.append(itemJson(m, s));
        QJsonObject o{{QStringLiteral("items"), items},
                      {QStringLiteral("nonstop"), m.dates.Ctimeflag != 0},
                      {QStringLiteral("sync"), m.SyncDisplays},
                      {QStringLiteral("bright"), m.ProgramBright},
                      {QStringLiteral("timesect"), m.ProgramTimeSect},
                      {QStringLiteral("bitmap_counter"), m.BitmapCounter}};
        c.out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    } else {
        for (int s = 0; s < n; ++s) {
            const QJsonObject o = itemJson(m, s);
            QString window = QStringLiteral("none");
            if (o[QStringLiteral("window")].isObject()) {
                const QJsonObject w = o[QStringLiteral("window")].toObject();
                window = w[QStringLiteral("from")].toString() + QStringLiteral(" to ") +
                         w[QStringLiteral("to")].toString();
            }
            c.out << s + 1 << "\t" << o[QStringLiteral("caption")].toString() << "\t"
                  << o[QStringLiteral("type")].toString()
                  << "\teffect=" << o[QStringLiteral("effect")].toInt()
                  << "\tspeed=" << o[QStringLiteral("speed")].toInt()
                  << "\tpause=" << o[QStringLiteral("pause")].toInt() << "\t" << flagsText(o)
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

// --- build ----------------------------------------------------------------

// The keys an item description may have, and those each type does not take.
const QStringList kItemKeys{"type",   "number",     "text",    "size",    "bold",
                            "italic", "underline",  "lines",   "effect",  "speed",
                            "pause",  "static",     "cross",   "inverse", "white_text",
                            "colour", "size_class", "enabled", "window"};
QStringList keysNotTaken(int nameint) {
    if (nameint == FreeTextType)
        return {"lines"};
    if (nameint == TwoLineTextType)
        return {"text", "size", "bold", "italic", "underline"};
    return {"text", "size", "bold", "italic", "underline", "lines"};
}

// Where a refused description is at fault: in itself (a usage error), or in
// asking for something this installation does not offer, such as an
// animation outside its catalog (the build fails).
enum class Fault { Description, Installation, FileSystem };

// Builds one item at a time through the editor: the type button (or the
// animation list), then every option control the description names, then
// the rendering of a text, the commit, the check mark and the date window.
class Builder {
  public:
    Builder(ProgramModel& m, ItemEditor& e, int widthLimit)
        : m(m), e(e), m_widthLimit(widthLimit) {}
    QString error;
    Fault fault = Fault::Description;
    QStringList notes; // what the editor changed on its own (texts cut to fit)

    bool item(int number, const QJsonObject& o);

  private:
    const TypeName* parseType(const QJsonObject& o);
    bool prepare(const TypeName& type, const QJsonObject& o);
    bool textOptions(const QJsonObject& o, int nameint);
    bool options(const QJsonObject& o, bool animation);
    bool crossOption(const QJsonObject& o);
    bool renderText(int nameint);
    bool commit(const QJsonObject& o);
    bool window(const QJsonValue& v);

    bool fail(const QString& key, const QString& why) {
        error = key.isEmpty() ? QStringLiteral("item %1: %2").arg(m_number).arg(why)
                              : QStringLiteral("item %1: \"%2\" %3").arg(m_number).arg(key, why);
        return false;
    }
    bool notOffered(const QString& key) {
        return fail(key, QStringLiteral("is not available for a %1 item here").arg(m_type));
    }
    bool notInstalled(const QString& key, const QString& why) {
        fault = Fault::Installation;
        return fail(key, why);
    }
    std::optional<int> integer(const QJsonObject& o, const QString& key, int lo, int hi) {
        const QJsonValue v = o[key];
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d != int(d) || d < lo || d > hi) {
            fail(key, QStringLiteral("must be a whole number %1..%2").arg(lo).arg(hi));
            return std::nullopt;
        }
        return int(d);
    }
    std::optional<bool> boolean(const QJsonObject& o, const QString& key) {
        if (!o[key].isBool()) {
            fail(key, QStringLiteral("must be true or false"));
            return std::nullopt;
        }
        return o[key].toBool();
    }

    ProgramModel& m;
    ItemEditor& e;
    int m_widthLimit;
    int m_number = 0;
    QString m_type;
};

bool Builder::item(int number, const QJsonObject& o) {
    m_number = number;
    const TypeName* type = parseType(o);
    if (!type || !prepare(*type, o))
        return false;
    const bool animation = type->nameint == 0;
    if (IsTextType(type->nameint) && !textOptions(o, type->nameint))
        return false;
    if (!options(o, animation) || !renderText(type->nameint))
        return false;
    return commit(o);
}

// The type, and only keys it takes.
const TypeName* Builder::parseType(const QJsonObject& o) {
    for (const QString& key : o.keys())
        if (!kItemKeys.contains(key)) {
            fail(key, QStringLiteral("is not a known key"));
            return nullptr;
        }
    m_type = o[QStringLiteral("type")].toString();
    const TypeName* type = rowNamed(kTypeNames, m_type);
    if (!type) {
        fail(QStringLiteral("type"),
             QStringLiteral("must be animation, date, time, temperature, text or text2"));
        return nullptr;
    }
    const bool animation = type->nameint == 0;
    if (animation != o.contains(QStringLiteral("number"))) {
        fail(QStringLiteral("number"), animation ? QStringLiteral("is required for an animation")
                                                 : QStringLiteral("is only for animations"));
        return nullptr;
    }
    for (const QString& key : keysNotTaken(type->nameint))
        if (o.contains(key)) {
            notOffered(key);
            return nullptr;
        }
    return type;
}

// The type button, or the animation chosen in the list.
bool Builder::prepare(const TypeName& type, const QJsonObject& o) {
    const ProgramKind kind = *m.DutyMode;
    if (type.nameint != 0) {
        if (!e.prepareItem(type.nameint))
            return fail(QString(),
                        QStringLiteral("the program is full (%1 items)").arg(MaxItems(kind)));
        return true;
    }
    const auto n = integer(o, QStringLiteral("number"), 1, LastAnimationType);
    if (!n)
        return false;
    const int positions = int(e.catalog.numbers.size());
    if (*n > positions)
        return notInstalled(QStringLiteral("number"),
                            QStringLiteral("%1 is not in the animation catalog, which has %2 "
                                           "animations for these displays")
                                .arg(*n)
                                .arg(positions));
    const int limit = AnimationLimit(kind);
    if (!e.chooseAnimation(*n, QString(), limit))
        return fail(QString(), m.itemCount() >= MaxItems(kind)
                                   ? QStringLiteral("the program is full")
                                   : QStringLiteral("more than %1 animations").arg(limit));
    return true;
}

// Text, size and style of a text item, through the editor's controls.
bool Builder::textOptions(const QJsonObject& o, int nameint) {
    if (nameint == TwoLineTextType) {
        const QJsonArray lines = o[QStringLiteral("lines")].toArray();
        if (!o[QStringLiteral("lines")].isArray() || lines.size() != 2 || !lines[0].isString() ||
            !lines[1].isString())
            return fail(QStringLiteral("lines"), QStringLiteral("must be two strings"));
        e.setTwoLines(lines[0].toString(), lines[1].toString());
        // The line fields take 8 digits, letters or spaces each; say what
        // they kept.
        for (int k = 0; k < 2; ++k) {
            const QString typed = lines[k].toString();
            const QString kept = FilterTwoLineInput(typed);
            if (kept != typed)
                notes << QStringLiteral("item %1: line %2 \"%3\" kept as \"%4\" (up to %5 "
                                        "digits, letters A-Z or a-z and spaces)")
                             .arg(m_number)
                             .arg(k + 1)
                             .arg(typed, kept)
                             .arg(kTwoLineChars);
        }
        return true;
    }
    if (!o[QStringLiteral("text")].isString())
        return fail(QStringLiteral("text"), QStringLiteral("is required and must be a string"));
    if (!e.setFreeText(o[QStringLiteral("text")].toString()))
        return fail(QStringLiteral("text"),
                    QStringLiteral("is longer than the %1 characters a program file holds")
                        .arg(kMaxItemText));
    if (o.contains(QStringLiteral("size"))) {
        const auto size = integer(o, QStringLiteral("size"), 8, 17);
        if (!size)
            return false;
        // The size box: no position for 8, then 9, 12, 16 and 17 (outline).
        constexpr int kSizes[] = {9, 12, 16, 17};
        const auto at = std::find(std::begin(kSizes), std::end(kSizes), *size);
        if (*size != 8 && at == std::end(kSizes))
            return fail(QStringLiteral("size"), QStringLiteral("must be 8, 9, 12, 16 or 17"));
        e.setSizeBoxPosition(*size == 8 ? -1 : int(at - std::begin(kSizes)));
    }
    const struct {
        const char* key;
        bool (ItemEditor::*set)(bool);
    } styles[] = {{"bold", &ItemEditor::setBold},
                  {"italic", &ItemEditor::setItalic},
                  {"underline", &ItemEditor::setUnderline}};
    for (const auto& st : styles) {
        if (!o.contains(QLatin1String(st.key)))
            continue;
        const auto v = boolean(o, QLatin1String(st.key));
        if (!v)
            return false;
        (e.*st.set)(*v);
    }
    return true;
}

// The option controls, in the order the editor offers them.
bool Builder::options(const QJsonObject& o, bool animation) {
    if (o.contains(QStringLiteral("size_class"))) {
        const SizeClassName* size =
            rowNamed(kSizeClassNames, o[QStringLiteral("size_class")].toString());
        if (!size)
            return fail(QStringLiteral("size_class"),
                        QStringLiteral("must be small, medium or large"));
        if (animation || !e.setSizeClass(size->size))
            return notOffered(QStringLiteral("size_class"));
    }
    if (o.contains(QStringLiteral("effect"))) {
        const auto code = integer(o, QStringLiteral("effect"), 1, 18);
        if (!code)
            return false;
        if (*code == 17)
            return fail(QStringLiteral("effect"), QStringLiteral("17 is not an effect code"));
        if (!e.setEffectPosition(PositionFromEffectCode(*code)))
            return notOffered(QStringLiteral("effect"));
    }
    const struct {
        const char* key;
        bool (ItemEditor::*set)(int);
    } positions[] = {{"speed", &ItemEditor::setSpeedPosition},
                     {"pause", &ItemEditor::setPausePosition}};
    for (const auto& p : positions) {
        if (!o.contains(QLatin1String(p.key)))
            continue;
        const auto v = integer(o, QLatin1String(p.key), 1, 5);
        if (!v)
            return false;
        if (!(e.*p.set)(*v))
            return notOffered(QLatin1String(p.key));
    }
    if (o.contains(QStringLiteral("colour")) && animation && !e.colourOptionOffered())
        return notInstalled(QStringLiteral("colour"),
                            QStringLiteral("animation %1 has no colour version in the catalog")
                                .arg(m.item(m.CurrentItem).nameint));
    const struct {
        const char* key;
        bool (ItemEditor::*set)(bool);
    } switches[] = {{"static", &ItemEditor::setStatic},
                    {"inverse", &ItemEditor::setInverse},
                    {"colour", &ItemEditor::setColourOption}};
    for (const auto& sw : switches) {
        if (!o.contains(QLatin1String(sw.key)))
            continue;
        const auto v = boolean(o, QLatin1String(sw.key));
        if (!v)
            return false;
        if (!(e.*sw.set)(*v))
            return notOffered(QLatin1String(sw.key));
    }
    if (o.contains(QStringLiteral("white_text"))) {
        const auto v = boolean(o, QStringLiteral("white_text"));
        if (!v)
            return false;
        if (!e.setTextColour(*v ? 1 : 0))
            return notOffered(QStringLiteral("white_text"));
    }
    return crossOption(o);
}

// "none", or the cross shown in green or white.
bool Builder::crossOption(const QJsonObject& o) {
    if (!o.contains(QStringLiteral("cross")))
        return true;
    const CrossName* cross = rowNamed(kCrossNames, o[QStringLiteral("cross")].toString());
    if (!cross)
        return fail(QStringLiteral("cross"), QStringLiteral("must be none, green or white"));
    const bool ok =
        cross->cross == CrossOption::None
            ? e.setCross(false)
            : (e.setCrossColour(cross->cross == CrossOption::White ? 1 : 0) && e.setCross(true));
    return ok || notOffered(QStringLiteral("cross"));
}

// A text is rendered once its options are set, as the editor leaves it.
bool Builder::renderText(int nameint) {
    if (!IsTextType(nameint))
        return true;
    const QString typed = m.item(m.CurrentItem).datastring;
    const TextRenderRun run = RenderProgramText(m, m.CurrentItem, m_widthLimit);
    if (!run.error.isEmpty()) {
        fault = Fault::FileSystem; // the bitmaps could not be written
        return fail(QString(), run.error);
    }
    if (nameint == FreeTextType && run.text != typed)
        notes << QStringLiteral("item %1: text cut to \"%2\" to fit %3 pixels")
                     .arg(m_number)
                     .arg(run.text)
                     .arg(m_widthLimit);
    return true;
}

// "OK", then the check mark and the date window of the committed item.
bool Builder::commit(const QJsonObject& o) {
    if (!e.commit())
        return fail(QString(), QStringLiteral("the program is full"));
    if (o.contains(QStringLiteral("enabled"))) {
        const auto v = boolean(o, QStringLiteral("enabled"));
        if (!v)
            return false;
        if (!e.setChecked(m.CurrentItem, *v))
            return fail(QStringLiteral("enabled"),
                        QStringLiteral("cannot be false: duty items are always played"));
    }
    return !o.contains(QStringLiteral("window")) || window(o[QStringLiteral("window")]);
}

bool Builder::window(const QJsonValue& v) {
    const QString key = QStringLiteral("window");
    const QJsonObject w = v.toObject();
    if (!v.isObject() || w.size() != 2 || !w[QStringLiteral("from")].isString() ||
        !w[QStringLiteral("to")].isString())
        return fail(key,
                    QStringLiteral(
                        "must be {\"from\": \"YYYY-MM-DD HH:MM\", \"to\": \"YYYY-MM-DD HH:MM\"}"));
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const QDateTime from = QDateTime::fromString(w[QStringLiteral("from")].toString(), format);
    const QDateTime to = QDateTime::fromString(w[QStringLiteral("to")].toString(), format);
    if (!from.isValid() || !to.isValid())
        return fail(key, QStringLiteral("needs dates as \"YYYY-MM-DD HH:MM\""));
    if (from.date().year() < 2000 || to.date().year() > 2099)
        return fail(key, QStringLiteral("must lie in the years 2000..2099"));
    if (from.time().minute() % 5 || to.time().minute() % 5)
        return fail(key, QStringLiteral("minutes must be multiples of 5"));
    const int index = m.CurrentItem;
    ItemDateWindow dw = ItemDateWindow::show(m.dates, index, from.date());
    dw.clickStartDay(from.date());
    if (!dw.clickEndDay(to.date()))
        return fail(key, QStringLiteral("ends before it starts"));
    dw.SetTime(ItemDateWindow::SH, from.time().hour());
    dw.SetTime(ItemDateWindow::SM, from.time().minute());
    dw.SetTime(ItemDateWindow::EH, to.time().hour());
    dw.SetTime(ItemDateWindow::EM, to.time().minute());
    if (dw.time(ItemDateWindow::EH) != to.time().hour() ||
        dw.time(ItemDateWindow::EM) != to.time().minute())
        return fail(key, QStringLiteral("ends before it starts in the day (\"nonstop\" is off "
                                        "or the window is a single day)"));
    e.applyDateWindow(index, dw);
    return true;
}

int buildProgram(Context& c) {
    // The displays the file is for: as given, else the family every known
    // display shares; without one, what the editor allows before any display
    // is chosen.
    std::optional<int> family;
    if (c.args.has(QStringLiteral("family"))) {
        family = FamilyOfFolderName(c.args.value(QStringLiteral("family")));
        if (!family)
            return c.usage(QStringLiteral("--family must be FP, GB, HD or BC"));
    } else {
        family = CommonFamily(ListKnownDisplays());
    }
    QFile descriptionFile(c.args.positional[0]);
    if (!descriptionFile.open(QIODevice::ReadOnly))
        return c.fail(QStringLiteral("cannot read %1").arg(descriptionFile.fileName()));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(descriptionFile.readAll(), &parseError);
    if (doc.isNull())
        return c.usage(QStringLiteral("%1: %2 at offset %3")
                           .arg(descriptionFile.fileName(), parseError.errorString())
                           .arg(parseError.offset));
    const QJsonObject top = doc.object();
    for (const QString& key : top.keys())
        if (key != QLatin1String("items") && key != QLatin1String("nonstop"))
            return c.usage(QStringLiteral("\"%1\" is not a known key").arg(key));
    if (!doc.isObject() || !top[QStringLiteral("items")].isArray())
        return c.usage(QStringLiteral("the description must be {\"items\": [ ... ]}"));

    const ProgramKind kind =
        c.args.has(QStringLiteral("duty")) ? ProgramKind::Duty : ProgramKind::Normal;
    ProgramModel m;
    m.DutyMode = kind;
    m.CurrentFamily = family.value_or(-1);
    ItemEditor e(m);
    e.effectCount = EffectCount();
    e.catalog = CurrentAnimationCatalog(family, family == 0);
    e.languageIndex = LanguageIndex();
    if (top.contains(QStringLiteral("nonstop"))) {
        if (!top[QStringLiteral("nonstop")].isBool())
            return c.usage(QStringLiteral("\"nonstop\" must be true or false"));
        m.dates.Ctimeflag = top[QStringLiteral("nonstop")].toBool() ? 1 : 0;
    }
    const int widthLimit = TextWidthLimit(family ? QList<int>{*family} : QList<int>{});
    Builder builder(m, e, widthLimit);
    const QJsonArray items = top[QStringLiteral("items")].toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].isObject())
            return c.usage(QStringLiteral("item %1: must be an object").arg(i + 1));
        if (!builder.item(int(i) + 1, items[i].toObject()))
            return builder.fault == Fault::Description ? c.usage(builder.error)
                                                       : c.fail(builder.error);
    }

    const ProgramFileValues values = ProgramWideValues(
        kind, IniDocument::load(DataFolder::settingsFile()), QDateTime::currentDateTime());
    const SaveResult saved = SaveNewDATA(m, c.args.positional[1], values);
    if (!saved.ok)
        return c.fail(saved.error);
    for (const QString& note : builder.notes)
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

// Every key of a description, with its values and the item types that take
// it (as the item editor offers it for a new item; it refuses the rest).
const char kBuildDetails[] =
    R"(The description is {"items": [ITEM, ...], "nonstop": true|false}.
"nonstop" is the date windows' NON-STOP option (default true): true, a window
runs without a break from its start to its end; false, every day of the window
from its start time to its end time.

ITEM is an object with "type" and its options:
  "type"        animation | date | time | temperature | text | text2
  "number"      animation: a position of the catalog (required; see --family)
  "text"        text: the text (required), at most 200 characters; cut to
                what the sign can show
  "size"        text: 8 (none chosen), 9, 12, 16 or 17 (outline)
  "bold", "italic", "underline"
                text: true | false
  "lines"       text2: ["LINE 1", "LINE 2"] (required), the sign's pixel font
  "effect"      time, temperature, text: entry effect code 1..18 (not 17);
                the codes offered depend on the type (see the editor)
  "speed"       every type: slider position 1..5 (1 slowest)
  "pause"       animation, date, time, temperature, text2: slider position 1..5
  "static"      animation, date: true | false
  "colour"      animation with a colour version: true = first colour option
  "cross"       every type but animation: "none", "green" or "white"
  "inverse"     every type but animation: true | false
  "white_text"  every type but animation: true | false
  "size_class"  date, time, temperature, text, text2: "small", "medium", "large"
  "enabled"     every type, normal program only: true | false (default true)
  "window"      every type: {"from": "YYYY-MM-DD HH:MM", "to": "YYYY-MM-DD HH:MM"},
                the item's date window; years 2000..2099, minutes in steps of 5

Example: {"items": [{"type": "text", "text": "Pharmacie de garde", "size": 12,
  "bold": true, "window": {"from": "2025-12-24 08:00", "to": "2025-12-26 20:00"}},
  {"type": "time", "effect": 13}, {"type": "animation", "number": 3}]}
OUT.db is a path like any other (relative to the current folder); program
files usually live in the data folder's "Data1" (normal) and "Data2" (duty).)";

const Register programBuild(
    {{"program", "build"},
     "PROGRAM.json OUT.db [--duty] [--family FP|GB|HD|BC]",
     "Compose a program file from a JSON description of its items.",
     {{"duty", "", "build the duty program"},
      {"family", "FP|GB|HD|BC",
       "the displays the file is for: their animation catalog and text width (720 pixels "
       "for FP, GB and BC, 1080 for HD); default: the family all known displays share, "
       "else the start-up catalog and 1080 pixels"}},
     buildProgram,
     true,
     {2, 2},
     kBuildDetails});

} // namespace
} // namespace cross::cli
