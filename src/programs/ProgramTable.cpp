#include "programs/ProgramTable.h"

#include "schedules/ItemDateWindow.h"

namespace cross {

CaptionParts SplitCaption(const QString& caption) {
    CaptionParts parts;
    parts.prefix = DateWindowPrefixOf(caption);
    const QString rest = caption.mid(parts.prefix.size());
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        parts.name = rest;
        return parts;
    }
    parts.number = rest.left(colon);
    parts.name = rest.mid(colon + 1);
    return parts;
}

QString JoinCaption(const CaptionParts& parts) {
    return parts.prefix + parts.number + QLatin1Char(':') + parts.name;
}

QString ItemCaption(int position, const QString& name) {
    return QString::number(position) + QLatin1Char(':') + name;
}

} // namespace cross
