/*
 * Splits and rebuilds list captions of the form date prefix, position number, colon, name. It also
 * builds an item's list line from its caption and its shown text.
 */
#include "programs/ProgramTable.h"

#include "schedules/ItemDateWindow.h"

namespace cross {

// Example: without a date prefix, "3:Texte.2" splits into number "3" and name "Texte.2". A caption
// without a colon is all name, with an empty number.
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
    // Always writes a colon, so a caption split without one gains it here.
    return parts.prefix + parts.number + QLatin1Char(':') + parts.name;
}

QString ItemCaption(int position, const QString& name) {
    return QString::number(position) + QLatin1Char(':') + name;
}

QString ItemListText(const ProgramEntry& entry, const ProgramItem& item) {
    QString shows;
    if (IsTextType(item.nameint)) {
        // A two-line text reads as its two lines; the blank that stands for an
        // empty first line is no text.
        QStringList lines = item.datastring.split(QLatin1Char('\n'));
        // Lines that are blank after simplifying are dropped, so a two-line text with only its
        // second line shows just that line.
        for (QString& l : lines)
            l = l.simplified();
        lines.removeAll(QString());
        shows = lines.join(QStringLiteral(" / "));
    } else if (IsAnimationCode(item.nameint)) {
        shows = item.datastring.simplified();
    }
    // The shown text is appended only when it adds something beyond the caption's own name.
    if (shows.isEmpty() || shows == SplitCaption(entry.caption).name)
        return entry.caption;
    return entry.caption + QStringLiteral(" — ") + shows;
}

} // namespace cross
