/*
 * Serialises a send plan to one CBOR map and reads it back for the history. Encoding writes each
 * plan field under a fixed key. Decoding parses the bytes and rejects any format other than
 * `kPlanFormat`. It then reads every field through a `Reader`, which checks kind and range,
 * remembers only the first bad key and lets reading continue. The caller therefore tests
 * `failed()` once at the end.
 */
#include "send/SendPlanCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <array>

namespace cross {
namespace {

// Raised whenever the layout changes; an older program refuses a newer plan
// rather than sending what it misreads.
constexpr qint64 kPlanFormat = 1;

// The record fields an item keeps, by name, in the layout of a record.
struct ByteField {
    const char* key;
    uint8_t ProgramRecord::*field;
};
// Each entry maps a CBOR key to a byte member of `ProgramRecord`. The encoder and the reader walk
// this same table, so a byte field added here is both written and read back, range-checked to
// 0–255.
constexpr std::array kByteFields{
    ByteField{"nonStop", &ProgramRecord::nonStop},   ByteField{"colour", &ProgramRecord::colour},
    ByteField{"disabled", &ProgramRecord::disabled}, ByteField{"entry", &ProgramRecord::entry},
    ByteField{"exit", &ProgramRecord::exit},         ByteField{"speed", &ProgramRecord::speed},
    ByteField{"pause", &ProgramRecord::pause},       ByteField{"cross", &ProgramRecord::cross},
};

QCborMap stringMap(const QMap<QString, QString>& map) {
    QCborMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QCborMap bytesMap(const QMap<QString, QByteArray>& map) {
    QCborMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QCborMap encodeItem(const PlannedItem& item) {
    QCborMap m;
    m.insert(QStringLiteral("name"), item.name);
    m.insert(QStringLiteral("dateWindow"), item.fields.dateWindow);
    // Stored as CBOR integers; the reader narrows them back to bytes after checking 0 to 255.
    for (const ByteField& f : kByteFields)
        m.insert(QLatin1String(f.key), qint64(item.fields.*f.field));
    m.insert(QStringLiteral("text"), item.text);
    m.insert(QStringLiteral("type"), qint64(item.type));
    m.insert(QStringLiteral("ledData"), bytesMap(item.ledData));
    m.insert(QStringLiteral("ledErrors"), stringMap(item.ledErrors));
    m.insert(QStringLiteral("error"), item.error);
    return m;
}

// Reads what the encoder wrote; every value is checked for its kind and
// range, since the file may have been damaged or made by hand.
class Reader {
  public:
    explicit Reader(QString* error) : m_error(error) {}
    bool failed() const { return m_failed; }
    void check(bool ok, const char* key) {
        if (!ok)
            fail(key);
    }

    // Each accessor returns the converted value even when the kind is wrong, so a read can go on
    // after a failure; only `failed()` tells a good result from a default one.
    QString text(const QCborMap& m, const char* key) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isString())
            fail(key);
        return v.toString();
    }
    QByteArray bytes(const QCborMap& m, const char* key) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isByteArray())
            fail(key);
        return v.toByteArray();
    }
    // Accepts only integers from 0 to `max` inclusive: with `max` 255, both -1 and 256 fail.
    qint64 number(const QCborMap& m, const char* key, qint64 max) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isInteger() || v.toInteger() < 0 || v.toInteger() > max)
            fail(key);
        return v.toInteger();
    }
    bool flag(const QCborMap& m, const char* key) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isBool())
            fail(key);
        return v.toBool();
    }
    QCborMap map(const QCborMap& m, const char* key) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isMap())
            fail(key);
        return v.toMap();
    }
    QCborArray array(const QCborMap& m, const char* key) {
        const QCborValue v = m.value(QLatin1String(key));
        if (!v.isArray())
            fail(key);
        return v.toArray();
    }
    // Every key must be a string and every value must convert through `read`. The first entry that
    // does not fails the whole map under `key` and returns what was read so far. `read` runs twice
    // on a good value, once to test it and once to take it.
    template <typename T, typename Read>
    QMap<QString, T> keyed(const QCborMap& m, const char* key, Read read) {
        QMap<QString, T> out;
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (!it.key().isString() || !read(it.value())) {
                fail(key);
                return out;
            }
            out.insert(it.key().toString(), T(read(it.value()).value()));
        }
        return out;
    }

    PlannedItem item(const QCborMap& m) {
        PlannedItem item;
        item.name = text(m, "name");
        item.fields.dateWindow = bytes(m, "dateWindow");
        for (const ByteField& f : kByteFields)
            item.fields.*f.field = uint8_t(number(m, f.key, 255));
        item.text = flag(m, "text");
        item.type = uint8_t(number(m, "type", 255));
        item.ledData = keyed<QByteArray>(map(m, "ledData"), "ledData",
                                         [](const QCborValue& v) -> std::optional<QByteArray> {
                                             if (!v.isByteArray())
                                                 return std::nullopt;
                                             return v.toByteArray();
                                         });
        item.ledErrors = keyed<QString>(map(m, "ledErrors"), "ledErrors",
                                        [](const QCborValue& v) -> std::optional<QString> {
                                            if (!v.isString())
                                                return std::nullopt;
                                            return v.toString();
                                        });
        item.error = text(m, "error");
        // The date window must have exactly the record field's length. It is checked after the
        // other fields, so their failures are reported first.
        if (item.fields.dateWindow.size() != rec::DateWindow.length)
            fail("dateWindow");
        return item;
    }

  private:
    // Only the first failure writes `*m_error`, so the message names the earliest bad key.
    // `m_error` may be null, and then only the flag is kept.
    void fail(const char* key) {
        if (!m_failed && m_error)
            *m_error =
                QStringLiteral("the recorded send has no usable \"%1\"").arg(QLatin1String(key));
        m_failed = true;
    }

    QString* m_error;
    bool m_failed = false;
};

} // namespace

QByteArray EncodeSendPlan(const SendPlan& plan) {
    QCborMap m;
    m.insert(QStringLiteral("format"), kPlanFormat);
    // Enums are stored as their integer values, so the decoder's ranges end at
    // `SendKind::OpeningHours` and `ProgramKind::Duty`.
    m.insert(QStringLiteral("kind"), qint64(plan.kind));
    m.insert(QStringLiteral("program"), qint64(plan.program));
    m.insert(QStringLiteral("displays"), QCborArray::fromStringList(plan.displays));
    m.insert(QStringLiteral("syncMaster"), plan.syncMaster);
    m.insert(QStringLiteral("brightness"), plan.brightness);
    m.insert(QStringLiteral("timeness"), plan.timeness);
    m.insert(QStringLiteral("timeStop"), plan.timeStop);
    m.insert(QStringLiteral("timeStart"), plan.timeStart);
    QCborArray items;
    for (const PlannedItem& item : plan.items)
        items.append(encodeItem(item));
    m.insert(QStringLiteral("items"), items);
    m.insert(QStringLiteral("normalTime"), plan.values.NormalTimeSnapshot);
    m.insert(QStringLiteral("specialTime"), plan.values.SpecialTimeSnapshot);
    m.insert(QStringLiteral("bright"), qint64(plan.values.brightness.EntryBright));
    m.insert(QStringLiteral("brightAuto"), qint64(plan.values.brightness.EntryBrightAuto));
    m.insert(QStringLiteral("brightProgram"), qint64(plan.values.brightness.program));
    return QCborValue(m).toCbor();
}

std::optional<SendPlan> DecodeSendPlan(const QByteArray& bytes, QString* error) {
    QCborParserError parsed;
    const QCborValue value = QCborValue::fromCbor(bytes, &parsed);
    // Both a parse error and a top-level value that is not a map end here, the latter reported as
    // "no map".
    if (parsed.error != QCborError::NoError || !value.isMap()) {
        if (error)
            *error = QStringLiteral("the recorded send cannot be read (%1)")
                         .arg(parsed.error != QCborError::NoError ? parsed.errorString()
                                                                  : QStringLiteral("no map"));
        return std::nullopt;
    }
    const QCborMap m = value.toMap();
    Reader r(error);
    // `number` caps the format at `kPlanFormat`, so a newer format fails the range check and a
    // lower one fails the equality. A missing format is treated the same way. In every case the
    // reader's key message is replaced by the version message.
    if (r.number(m, "format", kPlanFormat) != kPlanFormat || r.failed()) {
        if (error)
            *error = QStringLiteral("the recorded send was written by another version");
        return std::nullopt;
    }
    SendPlan plan;
    // A kind above `SendKind::OpeningHours`'s value or a program above `ProgramKind::Duty`'s fails
    // the range check.
    plan.kind = SendKind(r.number(m, "kind", qint64(SendKind::OpeningHours)));
    plan.program = ProgramKind(r.number(m, "program", qint64(ProgramKind::Duty)));
    // A non-string display fails the read but still appends an empty serial; the failure discards
    // the whole plan at the end.
    for (const QCborValue& d : r.array(m, "displays")) {
        r.check(d.isString(), "displays");
        plan.displays << d.toString();
    }
    plan.syncMaster = r.text(m, "syncMaster");
    plan.brightness = r.bytes(m, "brightness");
    plan.timeness = r.bytes(m, "timeness");
    plan.timeStop = r.bytes(m, "timeStop");
    plan.timeStart = r.bytes(m, "timeStart");
    // Each item is read by `Reader::item`, whose failures land on this same reader.
    for (const QCborValue& item : r.array(m, "items")) {
        r.check(item.isMap(), "items");
        plan.items << r.item(item.toMap());
    }
    plan.values.NormalTimeSnapshot = r.text(m, "normalTime");
    plan.values.SpecialTimeSnapshot = r.text(m, "specialTime");
    plan.values.brightness.EntryBright = int(r.number(m, "bright", 255));
    plan.values.brightness.EntryBrightAuto = int(r.number(m, "brightAuto", 255));
    // The brightness program is accepted only as 0 or 1.
    plan.values.brightness.program = ProgramKind(r.number(m, "brightProgram", 1));
    // The single check that turns any recorded failure into no plan; `*error` already holds the
    // first bad key.
    if (r.failed())
        return std::nullopt;
    return plan;
}

} // namespace cross
