/*
 * Turns a JSON array into PreviewItems. Each element must be an object whose keys all appear in
 * one of two tables, which pair a JSON name with a pointer to an int or QString member of
 * PreviewItem. Parsing stops at the first bad element, and the error gives that element's 1-based
 * position. Absent keys leave the default-constructed field as it is. The same tables drive both
 * the unknown-key check and the assignments, so adding an entry to a table makes its key accepted
 * and copied in one step.
 */
#include "render/PreviewSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

namespace cross {

namespace {

// The PreviewItem fields a JSON item may set, by their names.
struct IntField {
    const char* key;
    // Pointer to member: `item.*field` reaches the same int in any PreviewItem.
    int PreviewItem::*field;
};
constexpr std::array kIntFields{
    IntField{"nameint", &PreviewItem::nameint},
    IntField{"inmodeint", &PreviewItem::inmodeint},
    IntField{"inspeed", &PreviewItem::inspeed},
    IntField{"stoptime", &PreviewItem::stoptime},
    IntField{"showlab_1", &PreviewItem::showlab_1},
    IntField{"Check_BB", &PreviewItem::Check_BB},
    IntField{"Font5x7", &PreviewItem::Font5x7},
    IntField{"InfoColor", &PreviewItem::InfoColor},
    IntField{"showlab", &PreviewItem::showlab},
    IntField{"fontsize", &PreviewItem::fontsize},
    IntField{"fontbold", &PreviewItem::fontbold},
    IntField{"fontItalic", &PreviewItem::fontItalic},
    IntField{"fontunderline", &PreviewItem::fontunderline},
};
struct TextField {
    const char* key;
    QString PreviewItem::*field;
};
constexpr std::array kTextFields{
    TextField{"dirstr", &PreviewItem::dirstr},
    TextField{"datastring", &PreviewItem::datastring},
};

} // namespace

std::optional<QList<PreviewItem>> previewItemsFromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("not valid JSON: %1").arg(parseError.errorString())
                         : QStringLiteral("expected a JSON array of items");
        return std::nullopt;
    }
    QList<PreviewItem> items;
    for (const QJsonValue& v : doc.array()) {
        // The 1-based position of this element: items grows by one for each accepted element and
        // the loop stops at the first refusal, so the third element is reported as item 3.
        const int number = int(items.size()) + 1;
        // Sets the error when the caller asked for one, and yields nullopt, which converts to the
        // function's empty optional on return.
        const auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("item %1: %2").arg(number).arg(why);
            return std::nullopt;
        };
        if (!v.isObject())
            return fail(QStringLiteral("is not an object"));
        const QJsonObject o = v.toObject();
        QStringList unknown;
        // Every unrecognised key is collected before refusing, so one message lists them all, such
        // as unknown keys "a", "b".
        for (const QString& key : o.keys())
            if (std::none_of(kIntFields.begin(), kIntFields.end(),
                             [&](const IntField& f) { return key == QLatin1String(f.key); }) &&
                std::none_of(kTextFields.begin(), kTextFields.end(),
                             [&](const TextField& f) { return key == QLatin1String(f.key); }))
                unknown << QLatin1Char('"') + key + QLatin1Char('"');
        if (!unknown.isEmpty())
            return fail(QStringLiteral("unknown key%1 %2")
                            .arg(unknown.size() > 1 ? QStringLiteral("s") : QString(),
                                 unknown.join(QStringLiteral(", "))));
        PreviewItem item;
        for (const IntField& f : kIntFields) {
            const QJsonValue value = o.value(QLatin1String(f.key));
            if (value.isUndefined())
                continue;
            // Only JSON numbers with no fractional part pass: 3 gives toInt 3 and matches, while
            // 3.5 can equal no int and is refused.
            if (!value.isDouble() || value.toDouble() != double(value.toInt()))
                return fail(QStringLiteral("\"%1\" must be a whole number").arg(f.key));
            item.*f.field = value.toInt();
        }
        for (const TextField& f : kTextFields) {
            const QJsonValue value = o.value(QLatin1String(f.key));
            if (value.isUndefined())
                continue;
            if (!value.isString())
                return fail(QStringLiteral("\"%1\" must be a string").arg(f.key));
            item.*f.field = value.toString();
        }
        items << item;
    }
    return items;
}

} // namespace cross
