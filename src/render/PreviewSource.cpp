#include "render/PreviewSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cross {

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
        if (!v.isObject()) {
            if (error)
                *error = QStringLiteral("item %1 is not an object").arg(items.size() + 1);
            return std::nullopt;
        }
        const QJsonObject o = v.toObject();
        PreviewItem item;
        const auto num = [&](const char* key, int& field) {
            if (o.contains(QLatin1String(key)))
                field = o.value(QLatin1String(key)).toInt(field);
        };
        num("nameint", item.nameint);
        num("inmodeint", item.inmodeint);
        num("inspeed", item.inspeed);
        num("stoptime", item.stoptime);
        num("showlab_1", item.showlab_1);
        num("Check_BB", item.Check_BB);
        num("Font5x7", item.Font5x7);
        num("InfoColor", item.InfoColor);
        num("showlab", item.showlab);
        num("fontsize", item.fontsize);
        num("fontbold", item.fontbold);
        num("fontItalic", item.fontItalic);
        num("fontunderline", item.fontunderline);
        item.dirstr = o.value(QLatin1String("dirstr")).toString(item.dirstr);
        item.datastring = o.value(QLatin1String("datastring")).toString(item.datastring);
        items << item;
    }
    return items;
}

} // namespace cross
