/*
 * Converts a program model to and from a JSON description. DescribeProgram writes, for each item,
 * the keys its type takes, read through keyValue, plus the program-wide settings.
 * BuildFromDescription validates the top-level keys, resets the model, makes a text bitmap folder,
 * and builds the items one at a time through an ItemEditor. It drives the editor's controls in a
 * fixed order and stops at the first bad item, leaving a fault and a message in BuiltProgram.
 * kItemKeys drives describing, key checking and the help text. Builder::current reads back through
 * keyValue, so a key that already matches the editor's value is accepted without calling a setter.
 */
#include "programs/ProgramDescription.h"

#include "programs/ItemEditor.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramFileFormat.h"
#include "render/RenderModels.h"
#include "schedules/ItemDateWindow.h"

#include "settings/TextBitmapFolder.h"
#include <QDateTime>
#include <QJsonArray>
#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace cross {
namespace {

// --- The vocabulary ----------------------------------------------------------

// The item types of a description, as bits, so a key can name those that
// take it.
enum TypeBit : uint8_t {
    // Single bits, so the types a key takes combine into one mask in ItemKey::types.
    AnimationBit = 1,
    DateBit = 2,
    TimeBit = 4,
    TemperatureBit = 8,
    TextBit = 16,
    TwoLineBit = 32,
};
// All six bits: 1 + 2 + 4 + 8 + 16 + 32 = 63; without AnimationBit it is 62.
inline constexpr uint8_t kEveryType = 63;
inline constexpr uint8_t kEveryTypeButAnimation = kEveryType & ~AnimationBit;

struct TypeName {
    std::string_view name;
    int nameint; // 0: an animation (the catalog position is its "number")
    uint8_t bit;
};
// The "type" key is matched against these names; an animation code is matched to the row with
// nameint 0.
inline constexpr std::array kTypeNames{
    TypeName{"animation", 0, AnimationBit},
    TypeName{"date", DateType, DateBit},
    TypeName{"time", TimeType, TimeBit},
    TypeName{"temperature", TemperatureType, TemperatureBit},
    TypeName{"text", FreeTextType, TextBit},
    TypeName{"text2", TwoLineTextType, TwoLineBit},
};

// Every key an item may have: the types that take it and its values. An
// item holds exactly the keys of its type (those it leaves out keep the
// editor's new-item values); `DescribeProgram` writes them all.
struct ItemKey {
    std::string_view name;
    // A TypeBit mask. describeItem writes the key only for types in it, and parseType refuses it
    // for any other type.
    uint8_t types;
    std::string_view values; // for the help; lines after the first are indented
};
// The order here is the order describeItem writes keys and DescriptionKeysHelp lists them;
// building follows Builder's own order instead.
inline constexpr std::array kItemKeys{
    ItemKey{"type", kEveryType, "animation | date | time | temperature | text | text2"},
    ItemKey{"number", AnimationBit, "a position of the animation catalog (required)"},
    ItemKey{"text", TextBit,
            "the text (required), at most 200 characters; cut to what the\n"
            "sign can show"},
    ItemKey{"size", TextBit, "8 (none chosen), 9, 12, 16 or 17 (outline)"},
    ItemKey{"bold", TextBit, "true | false"},
    ItemKey{"italic", TextBit, "true | false"},
    ItemKey{"underline", TextBit, "true | false"},
    ItemKey{"lines", TwoLineBit, "[\"LINE 1\", \"LINE 2\"] (required), the sign's pixel font"},
    ItemKey{"size_class", kEveryTypeButAnimation, "\"small\", \"medium\", \"large\""},
    ItemKey{"effect", TimeBit | TemperatureBit | TextBit | TwoLineBit,
            "entry effect code 1..18 (not 17); the codes\n"
            "offered depend on the type"},
    ItemKey{"speed", kEveryType, "slider position 1..5 (1 slowest)"},
    ItemKey{"pause", kEveryType & ~TextBit, "slider position 1..5"},
    ItemKey{"static", AnimationBit | DateBit, "true | false"},
    ItemKey{"colour", AnimationBit, "true = the normal colours, false = the colour version"},
    ItemKey{"cross", kEveryTypeButAnimation, "\"none\", \"green\" or \"white\""},
    ItemKey{"inverse", kEveryTypeButAnimation, "true | false"},
    ItemKey{"white_text", kEveryTypeButAnimation, "true | false"},
    ItemKey{"enabled", kEveryType, "true | false (default true); duty items are always enabled"},
    ItemKey{"window", kEveryType,
            "{\"from\": \"YYYY-MM-DD HH:MM\", \"to\": \"YYYY-MM-DD HH:MM\"} or null:\n"
            "the item's date window; years 2000..2099, minutes in steps of 5"},
};

// The keys of the description itself.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kProgramKeys{{
    {"items", "[ITEM, ...] (required), in playing order"},
    {"nonstop", "true | false (default true): the date windows' NON-STOP option: true, a\n"
                "window runs without a break from its start to its end; false, every day\n"
                "of the window from its start time to its end time"},
    {"family", "\"FP\" | \"GB\" | \"HD\" | \"BC\" | null: the displays the program is for\n"
               "(their animation catalog and text width); like --family"},
    {"sync", "true | false (default false): the displays are synchronised"},
    {"bright", "the brightness the file keeps: mode x 16 + level (17..19 automatic,\n"
               "33..35 manual low, normal, high; 0 none); default the settings'"},
    {"timesect", "the schedule string the file keeps (opening hours, or special days for\n"
                 "a duty program), at most 200 characters; default the settings'"},
}};

// A packed field's value and its name in a description.
template <typename E> struct Named {
    E value;
    std::string_view name;
};
inline constexpr std::array kCrossNames{Named<CrossOption>{CrossOption::None, "none"},
                                        Named<CrossOption>{CrossOption::Green, "green"},
                                        Named<CrossOption>{CrossOption::White, "white"}};
inline constexpr std::array kSizeClassNames{Named<SizeClass>{SizeClass::Small, "small"},
                                            Named<SizeClass>{SizeClass::Medium, "medium"},
                                            Named<SizeClass>{SizeClass::Large, "large"}};

// The free-text size box: no position for 8, then 9, 12, 16 and 17 (outline).
inline constexpr std::array kSizeBoxSizes{9, 12, 16, 17};
// Size 8 has no box position, so building passes -1 to setSizeBoxPosition for it.
inline constexpr int kNoSizeBoxSize = 8;

// The QDateTime format used to parse a window's ends in Builder::window.
inline constexpr char kWindowFormat[] = "yyyy-MM-dd HH:mm";

// A string_view need not end in a null, so its size is passed explicitly.
QString text(std::string_view v) {
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}

// Animation codes compare as 0, and other codes compare directly. An unknown code gives nullptr,
// which describeItem checks before keyValue dereferences the result for "type".
const TypeName* typeOf(int nameint) {
    for (const TypeName& t : kTypeNames)
        if (t.nameint == (IsAnimationCode(nameint) ? 0 : nameint))
            return &t;
    return nullptr;
}

// Exact, case-sensitive match on the row's name; nullptr when no row has it.
template <typename Row, size_t N>
const Row* rowNamed(const std::array<Row, N>& rows, const QString& name) {
    for (const Row& r : rows)
        if (name == text(r.name))
            return &r;
    return nullptr;
}

// The name of `value` in `rows`; empty when it has none.
template <typename E, size_t N> QString nameOf(const std::array<Named<E>, N>& rows, int value) {
    for (const Named<E>& r : rows)
        if (int(r.value) == value)
            return text(r.name);
    return {};
}

// An option with no name is written as its number. Building rejects such a value, since only the
// names in kCrossNames are accepted.
QString crossName(int showlab) {
    const QString name = nameOf(kCrossNames, CrossOptionOf(showlab));
    return name.isEmpty() ? QString::number(CrossOptionOf(showlab)) : name;
}

// An empty name makes keyValue return Undefined, so the key is left out of the description.
QString sizeClassName(int showlab) {
    return nameOf(kSizeClassNames, SizeClassOf(showlab));
}

QString familyName(int family) {
    // A negative family gives an empty string; DescribeProgram writes null instead for that case.
    return family >= 0 ? FamilyFolderName(family) : QString();
}

// "YYYY-MM-DD HH:MM" ends of a slot's window.
std::pair<QString, QString> windowEnds(const TheDateAndTime& d, int s) {
    // Each end is read from five unpacked bytes of the slot's block: year, month and day from the
    // year offset on, hour and minute from the hour offset on. The year is added to 2000, and the
    // other fields are padded to two digits, e.g. year 24, month 3 gives "2024-03-…".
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

// --- Describing ----------------------------------------------------------------

// The value of key `key` for item `s`, as the description holds it.
QJsonValue keyValue(const ProgramModel& m, int s, std::string_view key) {
    const ProgramItem& it = m.item(s);
    // The selected program's entry for slot s; it holds the check mark read for "enabled".
    const ProgramEntry& e = m.selected().entries[size_t(s)];
    if (key == "type")
        return text(typeOf(it.nameint)->name);
    if (key == "number")
        return int(it.nameint);
    if (key == "text")
        return it.datastring;
    if (key == "size")
        return qint64(it.fontsize);
    // Bold and inverse (below) are both read from fontbold, so the two flags share that field.
    if (key == "bold")
        return IsBold(it.fontbold);
    if (key == "italic")
        return it.fontItalic != 0;
    if (key == "underline")
        return it.fontunderline != 0;
    if (key == "lines") {
        const std::array<QString, 2> lines = SplitTwoLines(it.datastring);
        return QJsonArray{lines[0], lines[1]};
    }
    if (key == "size_class") {
        const QString name = sizeClassName(it.showlab);
        return name.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(name);
    }
    if (key == "effect")
        return int(it.inmodeint);
    // The stored codes become slider positions; inspeed 7 shows as 1, the slowest.
    if (key == "speed")
        return Speedchange(0, it.inspeed);
    if (key == "pause")
        return Speedchange(1, it.stoptime);
    // Only a Check_BB of exactly 1 counts as static.
    if (key == "static")
        return it.Check_BB == 1;
    // A dirstr of "0" is the normal colours; any other value is the colour version.
    if (key == "colour")
        return it.dirstr == QLatin1String("0");
    if (key == "cross")
        return crossName(it.showlab);
    if (key == "inverse")
        return IsInverse(it.fontbold);
    if (key == "white_text")
        return WhiteText(it.InfoColor);
    if (key == "enabled")
        return e.checked;
    if (key == "window") {
        // An item without a window flag gets null, which Builder::commit takes as "no window".
        if (!m.dates.flag[size_t(s)])
            return QJsonValue::Null;
        const auto [from, to] = windowEnds(m.dates, s);
        return QJsonObject{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    }
    return QJsonValue::Undefined;
}

// An unknown item type gives an empty object. Otherwise, for every key whose mask includes the
// type's bit, the value is written unless it is Undefined.
QJsonObject describeItem(const ProgramModel& m, int s) {
    QJsonObject o;
    const TypeName* type = typeOf(m.item(s).nameint);
    if (!type)
        return o;
    for (const ItemKey& k : kItemKeys) {
        if (!(k.types & type->bit))
            continue;
        const QJsonValue v = keyValue(m, s, k.name);
        if (!v.isUndefined())
            o[text(k.name)] = v;
    }
    return o;
}

// --- Building ------------------------------------------------------------------

// Builds one item at a time through the editor. The controls that lock
// others come after them: the size class before the size box (a size
// chosen after a class is the one kept), the speed before the effect and
// the static option (a free text entering with effect 1 and a static item
// have no speed bar).
class Builder {
  public:
    // Holds references only: the model, editor and result must outlive the builder.
    Builder(ProgramModel& m, ItemEditor& e, int widthLimit, BuiltProgram& out)
        : m(m), e(e), m_widthLimit(widthLimit), m_out(out) {}

    // Builds one described item and returns false at its first fault, with m_out already filled.
    bool item(int itemNumber, const QJsonObject& o);

  private:
    const TypeName* parseType(const QJsonObject& o);
    bool prepare(const TypeName& type, const QJsonObject& o);
    bool textContent(const QJsonObject& o, int nameint);
    bool sizes(const QJsonObject& o);
    bool styles(const QJsonObject& o);
    bool motion(const QJsonObject& o);
    bool looks(const QJsonObject& o, bool animation);
    bool crossOption(const QJsonObject& o);
    bool renderText(int nameint);
    bool commit(const QJsonObject& o);
    bool window(const QJsonValue& v);

    // The value the current item already has for `key`.
    QJsonValue current(std::string_view key) const { return keyValue(m, m.CurrentItem, key); }
    // A switch: taken as it is when the item has it, else through `set`.
    bool toggle(const QJsonObject& o, std::string_view key, const std::function<bool(bool)>& set);
    // A slider or code: the same, within lo..hi.
    bool number(const QJsonObject& o, std::string_view key, int lo, int hi,
                const std::function<bool(int)>& set);

    // A fault already set (Installation, FileSystem) is kept; only an unset one becomes
    // Description. The message is always replaced, e.g. "item 3: \"speed\" must be a whole number
    // 1..5".
    bool fail(const QString& key, const QString& why) {
        if (m_out.fault == DescriptionFault::None)
            m_out.fault = DescriptionFault::Description;
        m_out.error = key.isEmpty()
                          ? QStringLiteral("item %1: %2").arg(m_number).arg(why)
                          : QStringLiteral("item %1: \"%2\" %3").arg(m_number).arg(key, why);
        return false;
    }
    // m_type is the name the item gave, e.g. "is not available for a date item here".
    bool notOffered(const QString& key) {
        return fail(key, QStringLiteral("is not available for a %1 item here").arg(m_type));
    }
    // The fault is set before fail runs, so fail keeps Installation rather than Description.
    bool notInstalled(const QString& key, const QString& why) {
        m_out.fault = DescriptionFault::Installation;
        return fail(key, why);
    }
    // A non-number reads as -1, and d != int(d) rejects fractions such as 2.5. Both bounds are
    // inclusive. The failure message is set here, so callers only return false.
    std::optional<int> integer(const QJsonObject& o, const QString& key, int lo, int hi) {
        const QJsonValue v = o[key];
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d != int(d) || d < lo || d > hi) {
            fail(key, QStringLiteral("must be a whole number %1..%2").arg(lo).arg(hi));
            return std::nullopt;
        }
        return int(d);
    }
    // Only JSON booleans pass; the string "true" or the number 1 is refused.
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
    BuiltProgram& m_out;
    // The item's 1-based position, used in messages; item() sets it before anything can fail.
    int m_number = 0;
    QString m_type;
};

// An absent key keeps the editor's value. A value equal to the current one is accepted without
// calling the setter; otherwise the setter must succeed, or the key is reported as not offered.
bool Builder::toggle(const QJsonObject& o, std::string_view key,
                     const std::function<bool(bool)>& set) {
    const QString name = text(key);
    if (!o.contains(name))
        return true;
    const auto v = boolean(o, name);
    if (!v)
        return false;
    return current(key) == QJsonValue(*v) || set(*v) || notOffered(name);
}

bool Builder::number(const QJsonObject& o, std::string_view key, int lo, int hi,
                     const std::function<bool(int)>& set) {
    const QString name = text(key);
    if (!o.contains(name))
        return true;
    const auto v = integer(o, name, lo, hi);
    if (!v)
        return false;
    return current(key) == QJsonValue(*v) || set(*v) || notOffered(name);
}

// The item is created first (type, then prepare), then given its text, sizes, styles, motion,
// looks, rendering and commit. The && chain stops at the first step that fails.
bool Builder::item(int itemNumber, const QJsonObject& o) {
    m_number = itemNumber;
    const TypeName* type = parseType(o);
    if (!type || !prepare(*type, o))
        return false;
    const bool animation = type->nameint == 0;
    if (IsTextType(type->nameint) && !textContent(o, type->nameint))
        return false;
    return sizes(o) && styles(o) && motion(o) && looks(o, animation) && renderText(type->nameint) &&
           commit(o);
}

// The type, and only keys it takes.
const TypeName* Builder::parseType(const QJsonObject& o) {
    // Unknown keys are refused before the type is read, so rowNamed in the second pass below never
    // returns nullptr.
    for (const QString& key : o.keys())
        if (!rowNamed(kItemKeys, key)) {
            fail(key, QStringLiteral("is not a known key"));
            return nullptr;
        }
    // A missing or non-string type reads as an empty name, which matches no row.
    m_type = o[QStringLiteral("type")].toString();
    const TypeName* type = rowNamed(kTypeNames, m_type);
    if (!type) {
        fail(QStringLiteral("type"),
             QStringLiteral("must be animation, date, time, temperature, text or text2"));
        return nullptr;
    }
    const bool animation = type->nameint == 0;
    // An animation must give "number", and any other type must not.
    if (animation != o.contains(QStringLiteral("number"))) {
        fail(QStringLiteral("number"), animation ? QStringLiteral("is required for an animation")
                                                 : QStringLiteral("is only for animations"));
        return nullptr;
    }
    for (const QString& key : o.keys())
        if (!(rowNamed(kItemKeys, key)->types & type->bit)) {
            notOffered(key);
            return nullptr;
        }
    return type;
}

// The type button, or the animation chosen in the list.
bool Builder::prepare(const TypeName& type, const QJsonObject& o) {
    // DutyMode is dereferenced; BuildFromDescription sets it before any item is built.
    const ProgramKind kind = *m.DutyMode;
    // For a type button, a false return from prepareItem is reported as a full program.
    if (type.nameint != 0) {
        if (!e.prepareItem(type.nameint))
            return fail(QString(),
                        QStringLiteral("the program is full (%1 items)").arg(MaxItems(kind)));
        return true;
    }
    // First bounded by LastAnimationType, then by the installed catalog. With a catalog of 40
    // positions, number 45 becomes an Installation fault rather than a description error.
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
    // The failure is told apart afterwards: a program at MaxItems is full; otherwise the animation
    // limit was hit.
    if (!e.chooseAnimation(*n, QString(), limit))
        return fail(QString(), m.itemCount() >= MaxItems(kind)
                                   ? QStringLiteral("the program is full")
                                   : QStringLiteral("more than %1 animations").arg(limit));
    return true;
}

// The text of a free text, the two lines of a two-line text.
bool Builder::textContent(const QJsonObject& o, int nameint) {
    if (nameint == TwoLineTextType) {
        const QJsonArray lines = o[QStringLiteral("lines")].toArray();
        // toArray() alone would turn a non-array into an empty array, so the type is checked as
        // well.
        if (!o[QStringLiteral("lines")].isArray() || lines.size() != 2 || !lines[0].isString() ||
            !lines[1].isString())
            return fail(QStringLiteral("lines"), QStringLiteral("must be two strings"));
        // The raw lines go to the editor; each is then compared with its filtered form so a note
        // can report what was kept.
        e.setTwoLines(lines[0].toString(), lines[1].toString());
        // The line fields take 8 digits, letters or spaces each; say what
        // they kept.
        for (int k = 0; k < 2; ++k) {
            const QString typed = lines[k].toString();
            const QString kept = FilterTwoLineInput(typed);
            if (kept != typed)
                m_out.notes << QStringLiteral("item %1: line %2 \"%3\" kept as \"%4\" (up to %5 "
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
    // A false return from setFreeText is reported as text over kMaxItemText characters.
    if (!e.setFreeText(o[QStringLiteral("text")].toString()))
        return fail(QStringLiteral("text"),
                    QStringLiteral("is longer than the %1 characters a program file holds")
                        .arg(kMaxItemText));
    return true;
}

// The size class, then a free text's size box.
bool Builder::sizes(const QJsonObject& o) {
    const QString classKey = QStringLiteral("size_class");
    if (o.contains(classKey)) {
        // A non-string size_class reads as empty and matches no name.
        const auto* size = rowNamed(kSizeClassNames, o[classKey].toString());
        if (!size)
            return fail(classKey, QStringLiteral("must be small, medium or large"));
        // The setter is called only when the class differs from the item's current one.
        if (current("size_class") != o[classKey] && !e.setSizeClass(size->value))
            return notOffered(classKey);
    }
    const QString sizeKey = QStringLiteral("size");
    if (!o.contains(sizeKey))
        return true;
    // The range check admits 8..17, and the list check then refuses gaps such as 10. Size 16 gives
    // box position 2, and 8 gives -1.
    const auto size = integer(o, sizeKey, kNoSizeBoxSize, kSizeBoxSizes.back());
    if (!size)
        return false;
    const auto at = std::find(kSizeBoxSizes.begin(), kSizeBoxSizes.end(), *size);
    if (*size != kNoSizeBoxSize && at == kSizeBoxSizes.end())
        return fail(sizeKey, QStringLiteral("must be 8, 9, 12, 16 or 17"));
    return current("size") == o[sizeKey] ||
           e.setSizeBoxPosition(*size == kNoSizeBoxSize ? -1 : int(at - kSizeBoxSizes.begin())) ||
           notOffered(sizeKey);
}

bool Builder::styles(const QJsonObject& o) {
    return toggle(o, "bold", [&](bool v) { return e.setBold(v); }) &&
           toggle(o, "italic", [&](bool v) { return e.setItalic(v); }) &&
           toggle(o, "underline", [&](bool v) { return e.setUnderline(v); });
}

// Speed, effect and pause, in this order.
bool Builder::motion(const QJsonObject& o) {
    if (!number(o, "speed", 1, 5, [&](int v) { return e.setSpeedPosition(v); }))
        return false;
    const QString effectKey = QStringLiteral("effect");
    if (o.contains(effectKey)) {
        // The range 1..18 admits 17, so 17 is refused separately.
        const auto code = integer(o, effectKey, 1, 18);
        if (!code)
            return false;
        if (*code == 17)
            return fail(effectKey, QStringLiteral("17 is not an effect code"));
        // The editor takes a list position: code 18 becomes position 16, and code 5 becomes 4.
        if (current("effect") != o[effectKey] &&
            !e.setEffectPosition(PositionFromEffectCode(*code)))
            return notOffered(effectKey);
    }
    return number(o, "pause", 1, 5, [&](int v) { return e.setPausePosition(v); });
}

// Colour, static, inverse, text colour and cross.
bool Builder::looks(const QJsonObject& o, bool animation) {
    const QString colourKey = QStringLiteral("colour");
    // Checked ahead of the toggle so that a missing colour version counts as an Installation
    // fault, not "not offered". A non-boolean value falls through to the toggle, which reports it.
    if (animation && o.contains(colourKey) && o[colourKey].isBool() &&
        current("colour") != o[colourKey] && !e.colourOptionOffered())
        return notInstalled(colourKey, QStringLiteral("animation %1 has no colour version in the "
                                                      "catalog")
                                           .arg(m.item(m.CurrentItem).nameint));
    return toggle(o, "colour", [&](bool v) { return e.setColourOption(v); }) &&
           toggle(o, "static", [&](bool v) { return e.setStatic(v); }) &&
           toggle(o, "inverse", [&](bool v) { return e.setInverse(v); }) &&
           toggle(o, "white_text", [&](bool v) { return e.setTextColour(v ? 1 : 0); }) &&
           crossOption(o);
}

// "none", or the cross shown in green or white.
bool Builder::crossOption(const QJsonObject& o) {
    const QString key = QStringLiteral("cross");
    if (!o.contains(key))
        return true;
    const auto* cross = rowNamed(kCrossNames, o[key].toString());
    if (!cross)
        return fail(key, QStringLiteral("must be none, green or white"));
    if (current("cross") == o[key])
        return true;
    const bool ok =
        cross->value == CrossOption::None
            ? e.setCross(false)
            : (e.setCrossColour(cross->value == CrossOption::White ? 1 : 0) && e.setCross(true));
    return ok || notOffered(key);
}

// A text is rendered once its options are set, as the editor leaves it.
bool Builder::renderText(int nameint) {
    if (!IsTextType(nameint))
        return true;
    // The text as typed, kept so that a cut made by rendering can be noted.
    const QString typed = m.item(m.CurrentItem).datastring;
    const TextRenderRun run = RenderProgramText(m, m.CurrentItem, m_widthLimit);
    if (!run.error.isEmpty()) {
        m_out.fault = DescriptionFault::FileSystem; // the bitmaps could not be written
        return fail(QString(), run.error);
    }
    // Only a free text gets a cut note.
    if (nameint == FreeTextType && run.text != typed)
        m_out.notes << QStringLiteral("item %1: text cut to \"%2\" to fit %3 pixels")
                           .arg(m_number)
                           .arg(run.text)
                           .arg(m_widthLimit);
    return true;
}

// "OK", then the check mark and the date window of the committed item.
bool Builder::commit(const QJsonObject& o) {
    // A false return from the editor's commit is reported as a full program.
    if (!e.commit())
        return fail(QString(), QStringLiteral("the program is full"));
    const QString enabled = QStringLiteral("enabled");
    if (o.contains(enabled)) {
        const auto v = boolean(o, enabled);
        if (!v)
            return false;
        // A refused check mark is reported as the duty-program case.
        if (!e.setChecked(m.CurrentItem, *v))
            return fail(enabled, QStringLiteral("cannot be false: duty items are always played"));
    }
    const QJsonValue w = o[QStringLiteral("window")];
    // An absent or null window leaves the item without one; any other value must be a valid
    // window.
    return w.isUndefined() || w.isNull() || window(w);
}

bool Builder::window(const QJsonValue& v) {
    const QString key = QStringLiteral("window");
    const QJsonObject w = v.toObject();
    // Exactly two members are allowed, "from" and "to", both strings.
    if (!v.isObject() || w.size() != 2 || !w[QStringLiteral("from")].isString() ||
        !w[QStringLiteral("to")].isString())
        return fail(key, QStringLiteral("must be null or {\"from\": \"YYYY-MM-DD HH:MM\", "
                                        "\"to\": \"YYYY-MM-DD HH:MM\"}"));
    const QString format = QLatin1String(kWindowFormat);
    const QDateTime from = QDateTime::fromString(w[QStringLiteral("from")].toString(), format);
    const QDateTime to = QDateTime::fromString(w[QStringLiteral("to")].toString(), format);
    if (!from.isValid() || !to.isValid())
        return fail(key, QStringLiteral("needs dates as \"YYYY-MM-DD HH:MM\""));
    // Only the start year is checked against 2000 and the end year against 2099.
    if (from.date().year() < 2000 || to.date().year() > 2099)
        return fail(key, QStringLiteral("must lie in the years 2000..2099"));
    // Minutes must be whole steps of 5; 10:07 is refused.
    if (from.time().minute() % 5 || to.time().minute() % 5)
        return fail(key, QStringLiteral("minutes must be multiples of 5"));
    const int index = m.CurrentItem;
    // The window is set the way the date dialog is used: open it on the item with the start date,
    // click the start day, then the end day; a false from clickEndDay means the end is before the
    // start.
    ItemDateWindow dw = ItemDateWindow::show(m.dates, index, from.date());
    dw.clickStartDay(from.date());
    if (!dw.clickEndDay(to.date()))
        return fail(key, QStringLiteral("ends before it starts"));
    dw.SetTime(ItemDateWindow::SH, from.time().hour());
    dw.SetTime(ItemDateWindow::SM, from.time().minute());
    dw.SetTime(ItemDateWindow::EH, to.time().hour());
    dw.SetTime(ItemDateWindow::EM, to.time().minute());
    // The end time is read back after all four times are set; if the window did not keep the end
    // hour and minute asked for, the daily end came before the start.
    if (dw.time(ItemDateWindow::EH) != to.time().hour() ||
        dw.time(ItemDateWindow::EM) != to.time().minute())
        return fail(key, QStringLiteral("ends before it starts in the day (\"nonstop\" is off "
                                        "or the window is a single day)"));
    // Applied only after every check has passed, so a refused window leaves the item's window as
    // it was.
    e.applyDateWindow(index, dw);
    return true;
}

// The description's own keys; false (with the fault set) for a bad one.
bool programKeys(const QJsonObject& top, const DescriptionBuild& options, BuiltProgram& out,
                 std::optional<int>* family) {
    const auto refuse = [&](const QString& why) {
        out.fault = DescriptionFault::Description;
        out.error = why;
        return false;
    };
    for (const QString& key : top.keys())
        if (std::none_of(kProgramKeys.begin(), kProgramKeys.end(),
                         [&](const auto& k) { return key == text(k.first); }))
            return refuse(QStringLiteral("\"%1\" is not a known key").arg(key));
    if (!top[QStringLiteral("items")].isArray())
        return refuse(QStringLiteral("the description must be {\"items\": [ ... ]}"));
    for (const char* key : {"nonstop", "sync"})
        if (top.contains(QLatin1String(key)) && !top[QLatin1String(key)].isBool())
            return refuse(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));

    *family = options.family ? options.family : options.knownFamily;
    const QJsonValue given = top[QStringLiteral("family")];
    if (!given.isUndefined()) {
        const std::optional<int> named =
            given.isNull() ? std::nullopt : FamilyOfFolderName(given.toString());
        if (!given.isNull() && !named)
            return refuse(QStringLiteral("\"family\" must be \"FP\", \"GB\", \"HD\", \"BC\" or "
                                         "null"));
        // With --family FP, "family": "GB" is refused, and so is "family": null, because nullopt
        // differs from the option.
        if (options.family && options.family != named)
            return refuse(QStringLiteral("--family %1 is not the description's \"family\" %2")
                              .arg(familyName(*options.family),
                                   named ? familyName(*named) : QStringLiteral("null")));
        *family = named;
    }

    const QJsonValue bright = top[QStringLiteral("bright")];
    if (!bright.isUndefined()) {
        const int b = bright.toInt(-1);
        const int mode = BrightModeOf(b);
        const int level = BrightLevelOf(b);
        const bool valid = bright.isDouble() && bright.toDouble() == b &&
                           (b == 0 || ((mode == 1 || mode == 2) && level >= 1 && level <= 3));
        if (!valid)
            return refuse(QStringLiteral("\"bright\" must be 0, 17..19 (automatic) or 33..35 "
                                         "(manual)"));
        out.bright = b;
    }
    const QJsonValue timesect = top[QStringLiteral("timesect")];
    if (!timesect.isUndefined()) {
        // The limit is the file format's field size for the schedule string.
        const int longest = kProgramFields[FTimeSect].size;
        if (!timesect.isString() || timesect.toString().size() > longest)
            return refuse(QStringLiteral("\"timesect\" must be a text of at most %1 characters")
                              .arg(longest));
        out.timesect = timesect.toString();
    }
    return true;
}

} // namespace

// The family is taken from the first item's GBHDarray, and it is null when there are no items.
// bright and timesect are written as the model stores them.
QJsonObject DescribeProgram(const ProgramModel& model) {
    QJsonArray items;
    const int n = model.itemCount();
    for (int s = 0; s < n; ++s)
        items.append(describeItem(model, s));
    const int family = n > 0 ? model.item(0).GBHDarray : -1;
    return {{QStringLiteral("items"), items},
            {QStringLiteral("nonstop"), model.dates.Ctimeflag != 0},
            {QStringLiteral("family"),
             family >= 0 ? QJsonValue(familyName(family)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("sync"), model.SyncDisplays},
            {QStringLiteral("bright"), model.ProgramBright},
            {QStringLiteral("timesect"), model.ProgramTimeSect}};
}

// Each line starts with two spaces and the quoted key left-justified in 14 characters, so values
// start at column 16. Continuation lines of a value are indented by 16 spaces to line up with it.
QString DescriptionKeysHelp() {
    const auto entry = [](std::string_view name, const QString& prefix, std::string_view values) {
        const QString head =
            QStringLiteral("  %1").arg(QLatin1Char('"') + text(name) + QLatin1Char('"'), -14);
        QString body = prefix + text(values);
        body.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(16, QLatin1Char(' ')));
        return head + body + QLatin1Char('\n');
    };
    QString out = QStringLiteral("The description is an object with these keys:\n");
    for (const auto& [name, values] : kProgramKeys)
        out += entry(name, QString(), values);
    out += QStringLiteral("\nITEM is an object with \"type\" and the options its type takes:\n");
    for (const ItemKey& k : kItemKeys) {
        QStringList types;
        // The masks of every type, or of every type but animation, get a phrase. Any other mask
        // lists its type names in kTypeNames order, e.g. effect gives "time, temperature, text,
        // text2".
        if (k.types == kEveryType)
            types << QStringLiteral("every type");
        else if (k.types == kEveryTypeButAnimation)
            types << QStringLiteral("every type but animation");
        else
            for (const TypeName& t : kTypeNames)
                if (k.types & t.bit)
                    types << text(t.name);
        out += entry(k.name, types.join(QStringLiteral(", ")) + QStringLiteral(": "), k.values);
    }
    return out;
}

BuiltProgram BuildFromDescription(const QJsonObject& description, const DescriptionBuild& options,
                                  ProgramModel& m) {
    BuiltProgram out;
    std::optional<int> family;
    // The top-level checks run before the model is reset, so a refused description leaves m
    // untouched.
    if (!programKeys(description, options, out, &family))
        return out;
    // DutyMode is set before any item, because Builder::prepare dereferences it.
    m = ProgramModel{};
    m.DutyMode = options.kind;
    QString noFolder;
    // A new folder for the text bitmaps; an empty path means it failed, with the reason in
    // noFolder.
    m.selected().bitmapFolder = NewTextBitmapFolder(&noFolder);
    if (m.selected().bitmapFolder.isEmpty()) {
        out.fault = DescriptionFault::FileSystem;
        out.error = QStringLiteral("the text bitmaps have no folder: %1").arg(noFolder);
        return out;
    }
    // -1 stands for no family known.
    m.CurrentFamily = family.value_or(-1);
    m.SyncDisplays = description[QStringLiteral("sync")].toBool(false);
    // nonstop defaults to true, giving Ctimeflag 1.
    m.dates.Ctimeflag = description[QStringLiteral("nonstop")].toBool(true) ? 1 : 0;
    ItemEditor e(m);
    e.effectCount = options.effectCount;
    // family == 0 is true only for a known FP family; an empty optional compares unequal to 0.
    e.catalog = CurrentAnimationCatalog(family, family == 0);
    e.languageIndex = options.languageIndex;
    // An empty list is passed when no family is known.
    const int widthLimit = TextWidthLimit(family ? QList<int>{*family} : QList<int>{});
    Builder builder(m, e, widthLimit, out);
    const QJsonArray items = description[QStringLiteral("items")].toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A non-object item ends the build with its 1-based number in the message.
        if (!items[i].isObject()) {
            out.fault = DescriptionFault::Description;
            out.error = QStringLiteral("item %1: must be an object").arg(i + 1);
            return out;
        }
        // Building stops at the first failed item, and the items already committed stay in m. On
        // success out keeps its default fault.
        if (!builder.item(int(i) + 1, items[i].toObject()))
            return out;
    }
    return out;
}

} // namespace cross
