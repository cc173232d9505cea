/*
 * Turns a program item into the records a display receives. PlanItem settles what does not depend
 * on the display: the shared fields, the record type of sign-drawn items and animations, and for
 * texts the LED bytes of each bitmap model. It keeps any failure as an error instead of stopping.
 * RecordsOfItem then stamps one display's serial and item number and splits a text's LED bytes
 * into part records. Item numbers follow the order of the calls that share one counter.
 */
#include "send/ItemRecords.h"

#include "programs/ProgramCodes.h"
#include "programs/ProgramModel.h"
#include "render/LedData.h"
#include "render/RenderModels.h"

#include <array>

namespace cross {
namespace {

// Items the sign draws itself: one record whose type byte is also its data.
struct SingleRecordType {
    uint8_t nameint;
    uint8_t type;
};
inline constexpr std::array kSingleRecordTypes{
    SingleRecordType{DateType, RecordType::Date},
    SingleRecordType{TimeType, RecordType::Time},
    SingleRecordType{TemperatureType, RecordType::Temperature},
};

// Effects that bitmap parts carry under another code.
struct PartEffect {
    uint8_t effect;
    uint8_t sent;
};
inline constexpr std::array kPartEffects{
    PartEffect{3, 0xFF},
    PartEffect{4, 0xFE},
};

// Catalog positions count from 1: with 5 numbers, nameint 3 gives numbers[2], while 0 or 6 give
// nullopt.
std::optional<int> catalogNumber(int nameint, const RecordContext& context) {
    const QList<int>& numbers = context.catalog.numbers;
    if (nameint < 1 || nameint > numbers.size())
        return std::nullopt;
    return numbers[nameint - 1];
}

QString itemName(const ProgramModel& model, int index) {
    return QStringLiteral("item %1 (%2)")
        .arg(index + 1)
        .arg(model.selected().entries[size_t(index)].caption);
}

// The fields every record of an item shares.
ProgramRecord commonFields(const ProgramModel& model, int index) {
    const ProgramItem& it = model.item(index);
    ProgramRecord r;
    r.dateWindow = model.dates.Tanswer[size_t(index)];
    r.nonStop = model.dates.Ctimeflag;
    r.colour = ColourByte(0, WhiteText(it.InfoColor));
    // The item goes as disabled (1) when its entry is unchecked in the selected program's list.
    r.disabled = model.selected().entries[size_t(index)].checked ? 0 : 1;
    r.entry = it.inmodeint;
    r.exit = it.outmodeint;
    r.speed = SpeedByte(it.inspeed, IsInverse(it.fontbold), it.Check_BB != 0);
    r.pause = it.stoptime;
    r.cross = it.showlab;
    return r;
}

ProgramRecord singleRecord(ProgramRecord r, uint8_t type) {
    r.type = type;
    r.part = kSingleRecordPart;
    r.data = QByteArray(1, char(type));
    return r;
}

// The LED bytes of each bitmap model, read as the editor drew them.
void planTextParts(PlannedItem& item, const QString& dirstr, const QStringList& bitmapModels) {
    for (const QString& model : bitmapModels) {
        const QString path = modelBitmapPath(dirstr, model);
        QString error;
        const auto led = BitmapToLedData(path, &error);
        // An unreadable bitmap becomes an error of its model rather than a failure of the plan, so
        // only displays of that model refuse the item later.
        if (!led) {
            item.ledErrors.insert(model, QStringLiteral("%1: %2").arg(item.name, error));
            continue;
        }
        item.ledData.insert(model, *led);
    }
}

void textParts(ItemRecords& out, const PlannedItem& item, ProgramRecord r, uint8_t* itemNumber) {
    const QString model = BitmapModelOfSerial(QString::fromLatin1(r.serial));
    if (const auto error = item.ledErrors.constFind(model); error != item.ledErrors.cend()) {
        out.error = *error;
        return;
    }
    const auto found = item.ledData.constFind(model);
    if (found == item.ledData.cend()) {
        out.error = QStringLiteral("%1: no bitmap of the model %2 was prepared for this send")
                        .arg(item.name, model);
        return;
    }
    const QByteArray& led = *found;
    // The first LED byte is the part count, followed by that many parts of the display's part
    // size. With 3 parts of size S, at least 1 + 3·S bytes are needed. A count of 0 or fewer bytes
    // is refused.
    const int parts = led.isEmpty() ? 0 : uint8_t(led.at(0));
    const int size = BitmapPartBytes(r.serial);
    if (parts < 1 || led.size() < 1 + qsizetype(parts) * size) {
        out.error = QStringLiteral("%1: the bitmap of the model %2 holds no whole screen of this "
                                   "display")
                        .arg(item.name, model);
        return;
    }
    // Both effect fields take the part code of the entry effect, so bitmap parts never carry the
    // item's own exit effect.
    r.entry = r.exit = BitmapPartEffect(r.entry);
    // Up to 8 parts all go under one item number as BitmapParts. With 10 parts, parts 0–7 go as
    // FirstEightParts. The counter then advances before part 8, so parts 8 and 9 go under the next
    // number as FurtherParts.
    const uint8_t type =
        parts <= kPartsPerItemNumber ? RecordType::BitmapParts : RecordType::FirstEightParts;
    for (int i = 0; i < parts; ++i) {
        if (i == kPartsPerItemNumber) {
            ++*itemNumber;
            r.item = *itemNumber;
        }
        r.type = i < kPartsPerItemNumber ? type : RecordType::FurtherParts;
        r.part = PartByte(parts, i);
        r.data = led.mid(1 + qsizetype(i) * size, size);
        out.records.append(r);
    }
}

} // namespace

std::optional<uint8_t> AnimationCode(int nameint, const RecordContext& context) {
    const auto number = catalogNumber(nameint, context);
    if (!number)
        return std::nullopt;
    // With an FP display anywhere in this context, every display gets the catalog position rather
    // than the language variant.
    if (context.fpAddressed)
        return uint8_t(nameint);
    return uint8_t(ColourIndex(*number, context.languageIndex));
}

std::optional<int> AnimationColourValue(const ProgramItem& item, const RecordContext& context) {
    const auto number = catalogNumber(item.nameint, context);
    if (!number)
        return std::nullopt;
    if (item.dirstr == QLatin1String("0"))
        return 0;
    const int v = ColourIndex(*number, context.languageIndex);
    const QList<int>& flags = context.catalog.colorFlags;
    // A variant below 1 or past the flag list gives 0.
    return v >= 1 && v <= flags.size() ? flags[v - 1] : 0;
}

uint8_t BitmapPartEffect(int inmodeint) {
    for (const PartEffect& e : kPartEffects)
        if (e.effect == inmodeint)
            return e.sent;
    return uint8_t(inmodeint);
}

PlannedItem PlanItem(const ProgramModel& model, int index, const RecordContext& context,
                     const QStringList& bitmapModels) {
    PlannedItem out;
    const ProgramItem& it = model.item(index);
    out.name = itemName(model, index);
    out.fields = commonFields(model, index);
    // Texts are checked first, then the sign-drawn types, and only then animations. A type that
    // matches none of these ends with the "knows no item" error.
    if (IsTextType(it.nameint)) {
        out.text = true;
        planTextParts(out, it.dirstr, bitmapModels);
        return out;
    }
    for (const SingleRecordType& t : kSingleRecordTypes)
        if (t.nameint == it.nameint) {
            out.type = t.type;
            return out;
        }
    const auto code =
        IsAnimationCode(it.nameint) ? AnimationCode(it.nameint, context) : std::nullopt;
    // Only an animation with both a code and a colour is planned. Otherwise the error is kept in
    // the plan, and RecordsOfItem reports it for each display.
    const auto colour = AnimationColourValue(it, context);
    if (!code || !colour) {
        out.error = IsAnimationCode(it.nameint)
                        ? QStringLiteral("%1: animation %2 is not in the animation catalog of the "
                                         "chosen displays, which has %3")
                              .arg(out.name)
                              .arg(it.nameint)
                              .arg(context.catalog.numbers.size())
                        : QStringLiteral("%1: the sign knows no item of type %2")
                              .arg(out.name)
                              .arg(it.nameint);
        return out;
    }
    out.type = *code;
    // Animations replace the colour value 0 of the shared fields with the catalog's value and keep
    // the white-text flag.
    out.fields.colour = ColourByte(*colour, WhiteText(it.InfoColor));
    return out;
}

ItemRecords RecordsOfItem(const PlannedItem& item, const QByteArray& serial, uint8_t* itemNumber) {
    ItemRecords out;
    ProgramRecord r = item.fields;
    r.serial = serial;
    // The counter advances even for an item that fails, before its error is returned.
    ++*itemNumber;
    r.item = *itemNumber;
    if (!item.error.isEmpty())
        out.error = item.error;
    else if (item.text)
        textParts(out, item, r, itemNumber);
    else
        out.records.append(singleRecord(r, item.type));
    return out;
}

ItemRecords BuildItemRecords(const ProgramModel& model, int index, const QByteArray& serial,
                             const RecordContext& context, uint8_t* itemNumber) {
    // Only this serial's bitmap model is prepared, which is all RecordsOfItem needs for it.
    const QStringList models{BitmapModelOfSerial(QString::fromLatin1(serial))};
    return RecordsOfItem(PlanItem(model, index, context, models), serial, itemNumber);
}

} // namespace cross
