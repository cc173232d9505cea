/*
 * Gathers what the week view needs from stored data: the opening hours and special days of the
 * settings file, and the checked items of one program file per kind. LoadStoredWeek reads the
 * settings first, then for the normal and then the duty program takes the given file or the newest
 * `.db` of that kind's folder. It opens the file into a fresh ProgramModel and collects its items
 * through WeekItemsOf. A file or settings section that fails to read adds a line to `errors` and
 * the rest is still read.
 */
#include "programs/ProgramWeek.h"

#include "common/ItemFields.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace cross {

QList<WeekItem> WeekItemsOf(const ProgramModel& model) {
    QList<WeekItem> items;
    const ProgramTable& table = model.selected();
    const ProgramKind kind = model.DutyMode.value_or(ProgramKind::Normal);
    // Only committed entries are walked, so a pending entry is left out; entry i and slot i
    // describe the same item.
    for (int i = 0; i < table.committed(); ++i) {
        const ProgramEntry& entry = table.entries[size_t(i)];
        if (!entry.checked)
            continue;
        // A text item is named by its text: a saved file's caption names its bitmap.
        const ProgramItem& item = table.slot[size_t(i)];
        // simplified() collapses the whitespace, so "  Bonjour \n tous" becomes "Bonjour tous"; a
        // text that is only whitespace falls back to the caption's name.
        const QString text = item.datastring.simplified();
        const QString name =
            IsTextType(item.nameint) && !text.isEmpty() ? text : SplitCaption(entry.caption).name;
        // Positions are 1-based: the first entry is item 1.
        items << WeekItem{kind, i + 1, name, ItemRunOf(model.dates, i)};
    }
    return items;
}

QString NewestProgramFile(ProgramKind kind) {
    const QString folder = DataFolder::path(kind == ProgramKind::Duty ? QStringLiteral("Data2")
                                                                      : QStringLiteral("Data1"));
    QFileInfo newest;
    QDirIterator it(folder, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // A file replaces the current pick only when strictly newer, so among files with equal
        // times the one met first stays.
        if (!newest.exists() || f.lastModified() > newest.lastModified())
            newest = f;
    }
    return newest.exists() ? newest.filePath() : QString();
}

StoredWeek LoadStoredWeek(const QDateTime& now, const QString& normalFile,
                          const QString& dutyFile) {
    StoredWeek week;
    const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
    week.sources.hours = OpeningHours::FormShow(ini);
    // A special-days failure is only reported; the opening hours were already read and the program
    // files are still loaded.
    if (const SpecialDaysResult r = week.sources.duty.FormShow(ini, now); !r.ok)
        week.errors << QStringLiteral("tiaoping.ini: ") + r.message;
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
        const QString given = kind == ProgramKind::Duty ? dutyFile : normalFile;
        const QString path = given.isEmpty() ? NewestProgramFile(kind) : given;
        if (path.isEmpty())
            continue;
        ProgramModel model;
        model.DutyMode = kind;
        OpenOptions options;
        options.restoreBitmaps = false; // reading only
        const LoadResult loaded = OpenNewDATA(model, path, options);
        if (!loaded.loaded) {
            week.errors << path + QStringLiteral(": ") + loaded.error;
            continue;
        }
        // The path is kept only once the file has loaded, so `files` stays empty for a kind that
        // failed or had no file.
        week.files[int(kind)] = path;
        week.sources.items << WeekItemsOf(model);
    }
    return week;
}

} // namespace cross
