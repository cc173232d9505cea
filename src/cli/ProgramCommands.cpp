// Program commands: show a program file, build one from a JSON description
// through the editor's own operations.
#include "brightness/BrightnessSettings.h"
#include "cli/Cli.h"
#include "programs/ItemEditor.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramFile.h"
#include "schedules/ItemDateWindow.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace cross::cli {
namespace {

// Before any display is chosen the editor allows the wider text.
constexpr int kBuildTextWidthLimit = 1080;

struct TypeName {
    const char* name;
    int nameint; // 0: an animation
};
constexpr TypeName kTypeNames[] = {
    {"animation", 0},       {"date", DateType},
    {"time", TimeType},     {"temperature", TemperatureType},
    {"text", FreeTextType}, {"text2", TwoLineTextType},
};

QString typeName(int nameint) {
    if (nameint == PictureType)
        return QStringLiteral("picture");
    for (const auto& t : kTypeNames)
        if (t.nameint == nameint)
            return QLatin1String(t.name);
    return QStringLiteral("animation");
}

constexpr const char* kCrossNames[] = {"none", "green", "white"};
constexpr const char* kSizeClassNames[] = {"small", "medium", "large"};

QString crossName(const ProgramItem& it) {
    const int low = it.showlab & 0x0F;
    return low <= 2 ? QLatin1String(kCrossNames[low]) : QString::number(low);
}

QString sizeClassName(const ProgramItem& it) {
    const int high = it.showlab >> 4;
    return high >= 2 && high <= 4 ? QLatin1String(kSizeClassNames[high - 2]) : QString();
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
    o[QStringLiteral("cross")] = crossName(it);
    o[QStringLiteral("inverse")] = (it.fontbold & 0x10) != 0;
    o[QStringLiteral("white_text")] = (it.InfoColor & 0x01) != 0;
    if (IsAnimationCode(it.nameint))
        o[QStringLiteral("colour")] = it.dirstr == QLatin1String("0");
    if (!sizeClassName(it).isEmpty())
        o[QStringLiteral("size_class")] = sizeClassName(it);
    o[QStringLiteral("fontsize")] = qint64(it.fontsize);
    if (IsTextType(it.nameint)) {
        o[QStringLiteral("text")] = it.datastring;
        o[QStringLiteral("bold")] = (it.fontbold & 0x0F) != 0;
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
    if (c.args.positional.size() != 1)
        return c.usage(QStringLiteral("expected FILE"));
    ProgramModel m;
    m.DutyMode = 0;
    const LoadResult r = OpenNewDATA(m, c.args.positional[0]);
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

class Builder {
  public:
    Builder(ProgramModel& m, ItemEditor& e) : m(m), e(e) {}
    QString error;
    QStringList notes;        // what the editor changed on its own (texts cut to fit)
    bool writeFailed = false; // the error is the file system's, not the description's

    bool item(int number, const QJsonObject& o);

  private:
    bool fail(const QString& key, const QString& why) {
        error = key.isEmpty() ? QStringLiteral("item %1: %2").arg(m_number).arg(why)
                              : QStringLiteral("item %1: \"%2\" %3").arg(m_number).arg(key, why);
        return false;
    }
    bool notOffered(const QString& key) {
        return fail(key, QStringLiteral("is not available for a %1 item here").arg(m_type));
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
    bool window(const QJsonValue& v);
    bool textOptions(const QJsonObject& o, int nameint);

    ProgramModel& m;
    ItemEditor& e;
    int m_number = 0;
    QString m_type;
};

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

// Text, size and style of a text item, through the editor's controls.
bool Builder::textOptions(const QJsonObject& o, int nameint) {
    if (nameint == TwoLineTextType) {
        const QJsonArray lines = o[QStringLiteral("lines")].toArray();
        if (!o[QStringLiteral("lines")].isArray() || lines.size() != 2 || !lines[0].isString() ||
            !lines[1].isString())
            return fail(QStringLiteral("lines"), QStringLiteral("must be two strings"));
        e.setTwoLines(lines[0].toString(), lines[1].toString());
        return true;
    }
    if (!o[QStringLiteral("text")].isString())
        return fail(QStringLiteral("text"), QStringLiteral("is required and must be a string"));
    e.setFreeText(o[QStringLiteral("text")].toString());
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

bool Builder::item(int number, const QJsonObject& o) {
    m_number = number;
    static const QStringList known{"type",   "number",     "text",    "size",    "bold",
                                   "italic", "underline",  "lines",   "effect",  "speed",
                                   "pause",  "static",     "cross",   "inverse", "white_text",
                                   "colour", "size_class", "enabled", "window"};
    for (const QString& key : o.keys())
        if (!known.contains(key))
            return fail(key, QStringLiteral("is not a known key"));
    m_type = o[QStringLiteral("type")].toString();
    const TypeName* type = nullptr;
    for (const auto& t : kTypeNames)
        if (m_type == QLatin1String(t.name))
            type = &t;
    if (!type)
        return fail(QStringLiteral("type"), QStringLiteral("must be animation, date, time, "
                                                           "temperature, text or text2"));
    const bool text = IsTextType(type->nameint);
    const bool animation = type->nameint == 0;
    if (animation != o.contains(QStringLiteral("number")))
        return fail(QStringLiteral("number"), animation
                                                  ? QStringLiteral("is required for an animation")
                                                  : QStringLiteral("is only for animations"));
    const QStringList textKeys =
        type->nameint == FreeTextType ? QStringList{"lines"}
        : type->nameint == TwoLineTextType
            ? QStringList{"text", "size", "bold", "italic", "underline"}
            : QStringList{"text", "size", "bold", "italic", "underline", "lines"};
    for (const QString& key : textKeys)
        if (o.contains(key))
            return notOffered(key);

    if (animation) {
        const auto n = integer(o, QStringLiteral("number"), 1, LastAnimationType);
        if (!n)
            return false;
        const int limit = AnimationLimit(m.DutyMode);
        if (!e.chooseAnimation(*n, DefaultAnimationName(*n), limit))
            return fail(QString(), m.itemCount() >= MaxItems(m.DutyMode)
                                       ? QStringLiteral("the program is full")
                                       : QStringLiteral("more than %1 animations").arg(limit));
    } else if (!e.prepareItem(type->nameint)) {
        return fail(QString(),
                    QStringLiteral("the program is full (%1 items)").arg(MaxItems(m.DutyMode)));
    }
    if (text && !textOptions(o, type->nameint))
        return false;

    if (o.contains(QStringLiteral("size_class"))) {
        const QString v = o[QStringLiteral("size_class")].toString();
        int k = 0;
        while (k < 3 && v != QLatin1String(kSizeClassNames[k]))
            ++k;
        if (k == 3)
            return fail(QStringLiteral("size_class"),
                        QStringLiteral("must be small, medium or large"));
        if (animation || !e.setSizeClass(SizeClass(k)))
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
    if (o.contains(QStringLiteral("cross"))) {
        const QString v = o[QStringLiteral("cross")].toString();
        int k = 0;
        while (k < 3 && v != QLatin1String(kCrossNames[k]))
            ++k;
        if (k == 3)
            return fail(QStringLiteral("cross"), QStringLiteral("must be none, green or white"));
        const bool ok = k == 0 ? e.setCross(false) : (e.setCrossColour(k - 1) && e.setCross(true));
        if (!ok)
            return notOffered(QStringLiteral("cross"));
    }
    if (text) {
        // Rendered once its options are set, as the editor leaves it.
        const QString typed = m.item(m.CurrentItem).datastring;
        const TextRenderRun run = RenderProgramText(m, m.CurrentItem, kBuildTextWidthLimit);
        if (!run.error.isEmpty()) {
            writeFailed = true;
            return fail(QString(), run.error);
        }
        if (type->nameint == FreeTextType && run.text != typed)
            notes << QStringLiteral("item %1: text cut to \"%2\" to fit %3 pixels")
                         .arg(number)
                         .arg(run.text)
                         .arg(kBuildTextWidthLimit);
    }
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
    if (o.contains(QStringLiteral("window")) && !window(o[QStringLiteral("window")]))
        return false;
    return true;
}

int buildProgram(Context& c) {
    if (c.args.positional.size() != 2)
        return c.usage(QStringLiteral("expected PROGRAM.json OUT.db"));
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

    const bool duty = c.args.has(QStringLiteral("duty"));
    ProgramModel m;
    m.DutyMode = duty ? 1 : 0;
    ItemEditor e(m);
    e.effectCount = EffectCount();
    if (top.contains(QStringLiteral("nonstop"))) {
        if (!top[QStringLiteral("nonstop")].isBool())
            return c.usage(QStringLiteral("\"nonstop\" must be true or false"));
        m.dates.Ctimeflag = top[QStringLiteral("nonstop")].toBool() ? 1 : 0;
    }
    Builder builder(m, e);
    const QJsonArray items = top[QStringLiteral("items")].toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].isObject())
            return c.usage(QStringLiteral("item %1: must be an object").arg(i + 1));
        if (!builder.item(int(i) + 1, items[i].toObject()))
            return builder.writeFailed ? c.fail(builder.error) : c.usage(builder.error);
    }

    // The brightness the program file records, from the settings file.
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    const BrightnessKeys keys = brightnessKeys(duty ? 1 : 0);
    ProgramFileValues values;
    values.Bright = settings.readInteger(QStringLiteral("bright"), keys.mode, 1) * 16 +
                    settings.readInteger(QStringLiteral("bright"), keys.level, 1);
    // The schedule string the file keeps: what the opening-hours (or
    // special-days) window shows for the stored settings.
    if (duty) {
        SpecialDays days;
        if (days.FormShow(settings, QDateTime::currentDateTime()).ok)
            values.TimeSect = days.CurrentTimeString();
    } else {
        values.TimeSect = OpeningHours::FormShow(settings).CurrentTimeString();
    }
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
  "number"      animation: catalog position 1..136 (required)
  "text"        text: the text (required); cut to what the sign can show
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

const Register programBuild({{"program", "build"},
                             "PROGRAM.json OUT.db [--duty]",
                             "Compose a program file from a JSON description of its items.",
                             {{"duty", "", "build the duty program"}},
                             buildProgram,
                             true,
                             {2, 2},
                             kBuildDetails});

} // namespace
} // namespace cross::cli
