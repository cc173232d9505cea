/*
 * Saves the selected program as a one-table SQLite file and loads it back, with one record per
 * item. Saving first checks the program in unsavable. rowValues then builds each record from the
 * item, its entry, the dates and the file-wide values, and writeTable inserts the records, last
 * item first, into a new file beside the target in one transaction. SaveNewDATA renames that file
 * over the target. Opening checks the columns and reads the item count from the first record;
 * readRow parses each record and applyRow applies it to a copy of the model, which replaces the
 * model unless the first record fails. Text items carry their model bitmaps as blobs, written back
 * beside the item's bitmap path.
 */
#include "programs/ProgramFile.h"

#include "brightness/BrightnessSettings.h"
#include "programs/ProgramFileFormat.h"
#include "programs/ProgramModel.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/TextBitmapFolder.h"
#include "settings/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcPrograms)

namespace cross {
namespace {

// Wraps a table or field name in double quotes, SQLite's identifier quoting, for the generated
// statements.
QString quoted(std::string_view name) {
    return QLatin1Char('"') + qs(name) + QLatin1Char('"');
}

// One SQLite connection, removed again when it goes out of scope.
class Connection {
  public:
    // Each connection gets a UUID-based name, so two open files never share an entry in Qt's named
    // connection registry. A failed open is recorded rather than thrown, and callers must check
    // isOpen before using db().
    Connection(const QString& file, bool readOnly)
        : m_name(QStringLiteral("program-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
        if (!m_open)
            m_error = db.lastError().text();
    }
    ~Connection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

  private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// Returns an empty array when the file cannot be opened, which isBitmap then rejects.
QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// True only for non-empty bytes that Qt decodes as a BMP image.
bool isBitmap(const QByteArray& bytes) {
    QImage image;
    return !bytes.isEmpty() && image.loadFromData(bytes, "BMP");
}

// Alpha fields keep at most their declared length. A path keeps its end,
// where the file name is, since the reader only uses that part.
QString fitAlpha(const QString& value, int field, bool keepEnd = false) {
    // Example: with a field size of 8, "C:/dir/name.bmp" and keepEnd give "name.bmp", while the
    // default gives "C:/dir/n".
    const int size = kProgramFields[size_t(field)].size;
    if (value.size() <= size)
        return value;
    return keepEnd ? value.right(size) : value.left(size);
}

// An empty text is stored as "Texte" and a blank one as "NULL"; applyRow turns "NULL" back into a
// single space. The exact-text column keeps the true text beside this value.
QString storedText(const QString& datastring) {
    if (datastring.isEmpty())
        return QStringLiteral("Texte");
    if (datastring.trimmed().isEmpty())
        return QStringLiteral("NULL");
    return datastring;
}

// The values of one record, in field order.
std::vector<QVariant> rowValues(ProgramModel& model, int i, const ProgramFileValues& values,
                                const QByteArray& substitute) {
    ProgramTable& table = model.selected();
    ProgramItem& it = table.slot[size_t(i)];
    const TheDateAndTime& d = model.dates;
    const auto s = size_t(i);
    const QString text = storedText(it.datastring);
    const bool textItem = IsTextType(it.nameint);
    // Saving changes the model: each text item records the low byte of BitmapCounter in its out
    // mode. For example, a counter of 300 stores 44, and applyRow restores BitmapCounter from that
    // field.
    if (textItem)
        it.outmodeint = uint8_t(model.BitmapCounter & 0xFF);

    std::vector<QVariant> v(kProgramFields.size());
    // The index is written as decimal text; the reader trims and parses it and requires it to
    // equal the slot it fills.
    v[FIndex] = QString::number(i);
    v[FCaption] = fitAlpha(table.entries[s].caption, FCaption);
    v[FText] = fitAlpha(text, FText);
    // A text's bitmaps live in a folder of the program's own while it is
    // edited; the file names them as in the data folder, as it always has,
    // so saving again gives the same file.
    const QString dirtext = it.dirstr.isEmpty() ? text
                            : textItem          ? DataFolder::path(QFileInfo(it.dirstr).fileName())
                                                : it.dirstr;
    // keepEnd keeps the tail, so a long path loses its folders and keeps its file name.
    v[FDirtext] = fitAlpha(dirtext, FDirtext, true);
    v[FInmode] = qlonglong(it.inmodeint);
    v[FOutmode] = qlonglong(it.outmodeint);
    // The stored speed also carries the static flag (Check_BB); applyRow splits it again with
    // StaticOfStored and SpeedOfStored.
    v[FInspeed] = qlonglong(StoredSpeed(it.inspeed, it.Check_BB == 1));
    v[FStoptime] = qlonglong(it.stoptime);
    v[FOutspeed] = qlonglong(it.outspeed);
    // "0" marks a checked entry and "1" an unchecked one; applyRow treats only "0" as checked.
    v[FTime] = table.entries[s].checked ? QStringLiteral("0") : QStringLiteral("1");
    v[FName] = QString::number(it.nameint);
    v[FShowlab] = qlonglong(it.showlab);
    v[FFontsize] = qlonglong(it.fontsize);
    v[FFontbold] = qlonglong(it.fontbold);
    v[FFontitalic] = qlonglong(it.fontItalic);
    v[FFontunderline] = qlonglong(it.fontunderline);
    // One field holds both the colour and the 5x7 font choice, decoded separately on load.
    v[FFont5x7] = qlonglong(StoredFont5x7(it.InfoColor, it.Font5x7));
    // A picture that is missing, unreadable or not a BMP, and every picture of a non-text item,
    // gets the substitute. This way the NOT NULL blob columns are always filled.
    const QStringList bitmaps = modelBitmapPaths(it.dirstr);
    for (int k = 0; k < bitmaps.size(); ++k) {
        // The editor's newest drawing, even when not written yet.
        QByteArray bytes = textItem ? readTextBitmap(bitmaps[k]) : QByteArray();
        v[size_t(FPicture1 + k)] = isBitmap(bytes) ? bytes : substitute;
    }
    // TimeSect and Bright are program-wide but repeated in every record.
    v[FTimeSect] = fitAlpha(values.TimeSect, FTimeSect);
    v[FBright] = qlonglong(values.Bright);
    v[FFlag] = qlonglong(d.flag[s]);
    // Encoded as hexadecimal text; readRow refuses anything other than 28 hexadecimal digits.
    v[FDateTime] = DateTimeToHex(d.date_time[s]);
    // An empty start or end date is stored as "NO".
    v[FDates] = fitAlpha(d.dates[s].isEmpty() ? QStringLiteral("NO") : d.dates[s], FDates);
    v[FDatee] = fitAlpha(d.datee[s].isEmpty() ? QStringLiteral("NO") : d.datee[s], FDatee);
    v[FCtimeflag] = qlonglong(d.Ctimeflag);
    v[FIsyesorno] = qlonglong(model.SyncDisplays ? 1 : 0);
    v[FGbHdId] = qlonglong(it.GBHDarray);
    return v;
}

// Returns an empty string on success, or the text of the first SQL error; the caller removes the
// partial file.
QString writeTable(ProgramModel& model, const QString& file, const ProgramFileValues& values) {
    Connection c(file, false);
    if (!c.isOpen())
        return c.error();
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    // The file is new and only renamed over the target once complete and
    // flushed (SaveNewDATA), so a journal and syncs per statement add nothing.
    q.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // Creating the table fails if it already exists, so the target file must be new.
    if (!q.exec(ProgramTableSchema()))
        return q.lastError().text();
    // Columns and placeholders follow kProgramFields order, with the exact-text column last. Bind
    // index k therefore matches rowValues index k, and the exact text binds at index
    // kProgramFields.size().
    QStringList names;
    QStringList marks;
    for (const auto& f : kProgramFields) {
        names << quoted(f.name);
        marks << QStringLiteral("?");
    }
    names << quoted(kExactTextColumn);
    marks << QStringLiteral("?");
    // All inserts go into one transaction, so nothing is committed unless every record was
    // written.
    if (!db.transaction())
        return db.lastError().text();
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted(kProgramTableName), names.join(QLatin1Char(',')),
                            marks.join(QLatin1Char(',')))))
        return q.lastError().text();
    // Computed once for all records; this call may also create 1.bmp in the data folder.
    const QByteArray substitute = SubstituteBitmap();
    // The last item first: readers take the item count from the first record.
    for (int i = model.selected().committed() - 1; i >= 0; --i) {
        const auto v = rowValues(model, i, values, substitute);
        for (size_t k = 0; k < v.size(); ++k) {
            // An empty text is stored as an empty text, never as NULL.
            const bool nullText = v[k].typeId() == QMetaType::QString && v[k].toString().isNull();
            q.bindValue(int(k), nullText ? QVariant(QStringLiteral("")) : v[k]);
        }
        // The exact column stores datastring before storedText's substitutions, so an empty or
        // blank text comes back unchanged. It is still cut to the FText length.
        const QString exact = model.selected().slot[size_t(i)].datastring;
        q.bindValue(int(kProgramFields.size()),
                    fitAlpha(exact.isNull() ? QStringLiteral("") : exact, FText));
        if (!q.exec())
            return q.lastError().text();
    }
    if (!db.commit())
        return db.lastError().text();
    return {};
}

// A record as read, before it is applied to the model.
struct FileRow {
    QString caption;
    QString text;
    QString dirtext;
    // Indexed by field number; readRow fills only the LongInteger and Logical fields.
    std::array<qlonglong, kProgramFields.size()> number{};
    QString time;
    int nameint = 0;
    std::array<QByteArray, kRenderModels.size()> pictures;
    QString timeSect;
    DateTimeBlock dateTime{};
    QString dates;
    QString datee;
    // Left empty for older files; applyRow then falls back to the stored text.
    std::optional<QString> exactText; // files with the exact-text column
};

// Returns nothing on success, or a message naming the fault. Checks, in order: no NULL field, the
// expected index, numbers within their field ranges, a name of 0..255, the hexadecimal date block,
// and the exact-text length. On failure `r` may be partly filled.
std::optional<QString> readRow(const QSqlQuery& q, int expectedIndex, FileRow* r) {
    const auto field = [](int k) {
        return QStringLiteral("field \"%1\"").arg(qs(kProgramFields[size_t(k)].name));
    };
    for (size_t k = 0; k < kProgramFields.size(); ++k)
        if (q.value(int(k)).isNull())
            return field(int(k)) + QStringLiteral(" is empty");
    bool ok = false;
    // Records must arrive in descending index order, one per slot, so any gap or reordering stops
    // the read at that record.
    const int index = q.value(FIndex).toString().trimmed().toInt(&ok);
    if (!ok || index != expectedIndex)
        return QStringLiteral("index \"%1\" where item %2 was expected")
            .arg(q.value(FIndex).toString())
            .arg(expectedIndex);
    for (size_t k = 0; k < kProgramFields.size(); ++k) {
        if (kProgramFields[k].kind != FieldKind::LongInteger &&
            kProgramFields[k].kind != FieldKind::Logical)
            continue;
        const qlonglong v = q.value(int(k)).toString().trimmed().toLongLong(&ok);
        if (!ok)
            return field(int(k)) + QStringLiteral(" is not a number");
        // Never cut to fit: 300 would become effect 44.
        const NumberRange range = kProgramFields[k].range;
        if (v < range.min || v > range.max)
            return field(int(k)) +
                   QStringLiteral(" holds %1, outside %2..%3").arg(v).arg(range.min).arg(range.max);
        r->number[k] = v;
    }
    // The type is checked against 0..255 on its own because it is narrowed to uint8_t in applyRow.
    r->nameint = q.value(FName).toString().trimmed().toInt(&ok);
    if (!ok || r->nameint < 0 || r->nameint > 255)
        return field(FName) + QStringLiteral(" is not an information type");
    if (!DateTimeFromHex(q.value(FDateTime).toString(), &r->dateTime))
        return field(FDateTime) + QStringLiteral(" is not 28 hexadecimal digits");
    r->caption = q.value(FCaption).toString();
    r->text = q.value(FText).toString();
    r->dirtext = q.value(FDirtext).toString();
    r->time = q.value(FTime).toString();
    for (size_t k = 0; k < r->pictures.size(); ++k)
        r->pictures[k] = q.value(FPicture1 + int(k)).toByteArray();
    r->timeSect = q.value(FTimeSect).toString();
    r->dates = q.value(FDates).toString();
    r->datee = q.value(FDatee).toString();
    // The exact text is the last selected column; openProgramTable selects NULL there for files
    // without it, which leaves exactText empty.
    const QVariant exact = q.value(int(kProgramFields.size()));
    if (!exact.isNull()) {
        r->exactText = exact.toString();
        if (r->exactText->size() > kMaxItemText)
            return QStringLiteral("column \"%1\" holds more than %2 characters")
                .arg(qs(kExactTextColumn))
                .arg(kMaxItemText);
    }
    return std::nullopt;
}

QString substitutePath() {
    return DataFolder::path(QStringLiteral("1.bmp"));
}

// The substitute bitmap: "1.bmp" of the data folder, or a 1 x 1 black one.
QByteArray substituteBytes() {
    QByteArray bytes = readFileBytes(substitutePath());
    if (isBitmap(bytes))
        return bytes;
    QImage image(1, 1, QImage::Format_RGB888);
    image.fill(Qt::black);
    QBuffer buffer(&bytes);
    bytes.clear();
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Writes the text bitmaps a record carries beside the item's `dirstr`:
// the ten model bitmaps and the base file. The first failure, if any.
// Outside the data folder (a preview's scratch folder) nothing is written
// into the data folder either.
QString restoreBitmaps(const FileRow& r, const QString& dirstr, bool intoDataFolder) {
    const QStringList files = modelBitmapPaths(dirstr);
    for (int k = 0; k < files.size(); ++k) {
        forgetHeldTextBitmap(files[k]); // the record's picture replaces a drawing
        if (const QString error = writeWholeFile(files[k], r.pictures[size_t(k)]); !error.isEmpty())
            return error;
    }
    return writeWholeFile(dirstr, intoDataFolder ? SubstituteBitmap() : substituteBytes());
}

// Applies one record to slot s of the staged program.
std::optional<QString> applyRow(const FileRow& r, int s, ProgramModel& staged,
                                const OpenOptions& options, LoadResult* result) {
    ProgramTable& table = staged.selected();
    ProgramItem& it = table.slot[size_t(s)];
    const auto n = [&](int k) { return r.number[size_t(k)]; };

    table.entries[size_t(s)].caption = r.caption;
    // The exact-text column wins; otherwise "NULL" becomes the single space it stood for. "Texte"
    // stays as it is.
    it.datastring = r.exactText                       ? *r.exactText
                    : r.text == QLatin1String("NULL") ? QStringLiteral(" ")
                                                      : r.text;
    it.nameint = uint8_t(r.nameint);
    // Only types past the animations get their bitmap path rebuilt; an animation keeps its stored
    // path unchanged.
    if (r.nameint > LastAnimationType) {
        const QString name = SafeBitmapFileName(r.dirtext);
        if (IsTextType(r.nameint) && name.isEmpty())
            return QStringLiteral("the bitmap name \"%1\" is not a plain .bmp file name")
                .arg(r.dirtext);
        // Only the file-name part: a stored path never leads out of its
        // folder. A text's bitmaps go into its program's folder.
        const QString textFolder =
            table.bitmapFolder.isEmpty() ? DataFolder::root() : table.bitmapFolder;
        // A caller's folder comes first. Otherwise text items go to the table's bitmap folder, or
        // the data root when it has none, and other items go to the data root.
        const QDir folder(!options.bitmapFolder.isEmpty() ? options.bitmapFolder
                          : IsTextType(r.nameint)         ? textFolder
                                                          : DataFolder::root());
        it.dirstr = folder.filePath(IsTextType(r.nameint) ? name : StoredFileName(r.dirtext));
    } else {
        it.dirstr = r.dirtext;
    }
    it.inmodeint = uint8_t(n(FInmode));
    it.outmodeint = uint8_t(n(FOutmode));
    it.inspeed = uint8_t(n(FInspeed));
    it.stoptime = uint8_t(n(FStoptime));
    it.outspeed = uint8_t(n(FOutspeed));
    it.showlab = uint8_t(n(FShowlab));
    it.fontsize = uint32_t(n(FFontsize));
    it.fontbold = int32_t(n(FFontbold));
    it.fontItalic = int32_t(n(FFontitalic));
    it.fontunderline = int32_t(n(FFontunderline));
    it.Font5x7 = Font5x7OfStored(int(n(FFont5x7)));
    it.InfoColor = InfoColorOfStored(int(n(FFont5x7)));
    // Order matters: the static flag is read from the raw stored speed before inspeed is replaced
    // by the decoded speed.
    it.Check_BB = StaticOfStored(it.inspeed) ? 1 : 0;
    it.inspeed = SpeedOfStored(it.inspeed);

    // Every record overwrites these program-wide values, and slots are applied from last to first,
    // so the record of slot 0 decides.
    staged.ProgramTimeSect = r.timeSect;
    staged.ProgramBright = int32_t(n(FBright));

    TheDateAndTime& d = staged.dates;
    d.flag[size_t(s)] = uint8_t(n(FFlag));
    d.date_time[size_t(s)] = r.dateTime;
    d.dates[size_t(s)] = r.dates;
    d.datee[size_t(s)] = r.datee;
    // Rebuilt after the flag, date block and dates of slot s are all set.
    d.RebuildTanswer(s);
    d.Ctimeflag = uint8_t(n(FCtimeflag));
    staged.SyncDisplays = n(FIsyesorno) != 0;
    it.GBHDarray = int32_t(n(FGbHdId));

    // For text items the class size code can be replaced below by the text size code.
    if (const auto code = SizeCodeOfClassFontSize(it.fontsize))
        it.showlab_1 = *code;
    table.entries[size_t(s)].checked = r.time == QLatin1String("0");

    if (IsTextType(it.nameint)) {
        // Once one restore has failed, later text items skip restoring, so bitmapError holds the
        // first failure.
        if (options.restoreBitmaps && result->bitmapError.isEmpty())
            result->bitmapError = restoreBitmaps(r, it.dirstr, options.bitmapFolder.isEmpty());
        if (staged.DutyMode == ProgramKind::Normal)
            it.english_arabe = it.stoptime;
        // Undoes rowValues, which stored the counter's low byte in the out mode. The lowest text
        // slot applied sets the final value.
        staged.BitmapCounter = int(n(FOutmode));
        if (const auto code = SizeCodeOfTextFontSize(it.fontsize))
            it.showlab_1 = *code;
    }
    return std::nullopt;
}

// Why the selected program cannot be saved whole, if it cannot.
std::optional<QString> unsavable(const ProgramModel& model) {
    // DutyMode is empty when no program is selected.
    if (!model.DutyMode)
        return QStringLiteral("no program is selected");
    const ProgramTable& table = model.selected();
    if (table.committed() == 0)
        return QStringLiteral("a program holds at least one item; nothing was written");
    for (int i = 0; i < table.committed(); ++i) {
        const ProgramItem& it = table.slot[size_t(i)];
        // Only text items are held to kMaxItemText, the limit the schema's exact-text column
        // enforces.
        if (IsTextType(it.nameint) && it.datastring.size() > kMaxItemText)
            return QStringLiteral("item %1: the text is longer than %2 characters")
                .arg(i + 1)
                .arg(kMaxItemText);
    }
    return std::nullopt;
}

QString notProgramFile(const QString& path, const QString& why) {
    return QStringLiteral("%1 is not a program file (%2)").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

// The constraints follow the field kinds: Alpha text may be at most its declared length, Logical
// holds only 0 or 1, and every field is NOT NULL. The exact-text column alone may be NULL, limited
// to kMaxItemText.
QString ProgramTableSchema() {
    QStringList columns;
    for (const auto& f : kProgramFields) {
        const QString n = quoted(f.name);
        switch (f.kind) {
        case FieldKind::Alpha:
            columns
                << QStringLiteral("%1 TEXT NOT NULL CHECK (length(%1) <= %2)").arg(n).arg(f.size);
            break;
        case FieldKind::LongInteger:
            columns << QStringLiteral("%1 INTEGER NOT NULL").arg(n);
            break;
        case FieldKind::Logical:
            columns << QStringLiteral("%1 INTEGER NOT NULL CHECK (%1 IN (0, 1))").arg(n);
            break;
        case FieldKind::Graphic:
            columns << QStringLiteral("%1 BLOB NOT NULL").arg(n);
            break;
        }
    }
    columns << QStringLiteral("%1 TEXT CHECK (length(%1) <= %2)")
                   .arg(quoted(kExactTextColumn))
                   .arg(kMaxItemText);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoted(kProgramTableName), columns.join(QStringLiteral(", ")));
}

// Duty programs live under Data2/ and all other kinds under Data1/, each followed by the family's
// folder name.
QString ProgramFolder(ProgramKind kind, int family) {
    return DataFolder::path(
        (kind == ProgramKind::Duty ? QStringLiteral("Data2/") : QStringLiteral("Data1/")) +
        FamilyFolderName(family));
}

// Writes 1.bmp only when it does not exist. A failed write is only logged, and the bytes are
// returned either way.
QByteArray SubstituteBitmap() {
    const QString path = substitutePath();
    const QByteArray bytes = substituteBytes();
    if (!QFileInfo::exists(path))
        if (const QString error = writeWholeFile(path, bytes); !error.isEmpty())
            qCWarning(lcPrograms).noquote() << error;
    return bytes;
}

// Returns an empty string to refuse. Example: "a.bmp" passes, while ".bmp", "x.png" and "c:a.bmp"
// are refused.
QString SafeBitmapFileName(const QString& storedPath) {
    const QString name = StoredFileName(storedPath);
    if (name.size() <= 4 || name.startsWith(QLatin1Char('.')) ||
        !name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return {};
    return name;
}

SaveResult SaveNewDATA(ProgramModel& model, const QString& path, const ProgramFileValues& values) {
    SaveResult result;
    if (const auto refused = unsavable(model)) {
        result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), *refused);
        return result;
    }
    const QFileInfo target(path);
    // writableFolder returns an empty path and fills result.error when the folder cannot take the
    // file.
    if (DataFolder::writableFolder(target.absolutePath(), &result.error).isEmpty())
        return result;
    // The temporary file sits beside the target, so the later rename stays within one folder.
    const QString temp = temporaryPathBeside(target.absoluteFilePath());
    const QString error = writeTable(model, temp, values);
    if (!error.isEmpty()) {
        // The partial file is removed so it cannot be mistaken for a saved program.
        QFile::remove(temp);
        result.error =
            QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), error);
        return result;
    }
    // On disk before it takes the target's name, so a crash never leaves a
    // half-written file under it; the rename then replaces the old file in
    // one step.
    result.error = commitTemporaryFile(temp, target.absoluteFilePath());
    result.ok = result.error.isEmpty();
    return result;
}

SaveResult SaveHistoryofProgramData(ProgramModel& model, const QString& folder, const QString& name,
                                    const ProgramFileValues& values) {
    QString file = name;
    // Example: "show" becomes "show.db", while "show.DB" stays as it is.
    if (!file.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        file += QStringLiteral(".db");
    return SaveNewDATA(model, QDir(folder).filePath(file), values);
}

namespace {

// An open program table positioned on its first record, with the item
// count that record announces.
struct OpenTable {
    QSqlQuery query;
    int itemCount = 0;
};

// Opens `path` and checks that it is a program file the selected program
// can take; `result.error` says why not.
std::optional<OpenTable> openProgramTable(const Connection& c, const QString& path,
                                          ProgramKind kind, LoadResult& result) {
    if (!c.isOpen()) {
        result.error = notProgramFile(path, c.error());
        return std::nullopt;
    }
    QSqlDatabase db = c.db();
    // An empty record means the table does not exist.
    const QSqlRecord columns = db.record(qs(kProgramTableName));
    if (columns.isEmpty()) {
        result.error = notProgramFile(path, QStringLiteral("no table \"program\""));
        return std::nullopt;
    }
    QStringList names;
    for (const auto& f : kProgramFields) {
        if (columns.indexOf(qs(f.name)) < 0) {
            result.error =
                notProgramFile(path, QStringLiteral("field \"%1\" is missing").arg(qs(f.name)));
            return std::nullopt;
        }
        names << quoted(f.name);
    }
    // Selecting NULL when the column is missing keeps the exact text at the same column index for
    // readRow.
    names << (columns.indexOf(qs(kExactTextColumn)) >= 0 ? quoted(kExactTextColumn)
                                                         : QStringLiteral("NULL"));
    OpenTable table{QSqlQuery(db), 0};
    QSqlQuery& q = table.query;
    // Forward-only is enough because each record is read once, in order.
    q.setForwardOnly(true);
    // Rowid order is insertion order, so the writer's last-item-first order reads back unchanged.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                    .arg(names.join(QLatin1Char(',')), quoted(kProgramTableName)))) {
        result.error = notProgramFile(path, q.lastError().text());
        return std::nullopt;
    }
    // Tells an SQL error apart from a table with no rows.
    if (!q.next()) {
        result.error = q.lastError().isValid()
                           ? notProgramFile(path, q.lastError().text())
                           : notProgramFile(path, QStringLiteral("it holds no items"));
        return std::nullopt;
    }
    bool ok = false;
    // The first record's index plus one is the item count; for example, index 17 means 18 items.
    const int n = q.value(FIndex).toString().trimmed().toInt(&ok) + 1;
    if (!ok || n < 1 || n > kMaxNormalItems) {
        result.error = notProgramFile(
            path, QStringLiteral("the first record's index \"%1\" is not an item index")
                      .arg(q.value(FIndex).toString()));
        return std::nullopt;
    }
    // Beyond the general item limit, the selected kind's own limit applies.
    if (n > MaxItems(kind)) {
        result.error = QStringLiteral("%1 holds %2 items; a duty program takes at most %3")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(n)
                           .arg(kMaxDutyItems);
        return std::nullopt;
    }
    table.itemCount = n;
    return table;
}

// Reads the records into the staged program, last item first. Returns the
// lowest slot that was not filled (-1 when all were) and leaves the first
// error in `error`.
int readRows(OpenTable& table, const QString& path, ProgramModel& staged,
             const OpenOptions& options, LoadResult& result, QString& error) {
    QSqlQuery& q = table.query;
    const int n = table.itemCount;
    FileRow last;
    bool haveRow = true;
    int s = n - 1;
    for (; s >= 0; --s) {
        if (haveRow) {
            FileRow r;
            if (const auto bad = readRow(q, s, &r)) {
                error = QStringLiteral("record %1: %2").arg(n - s).arg(*bad);
                return s;
            }
            last = r;
            ++result.rowsRead;
        }
        if (const auto bad = applyRow(last, s, staged, options, &result)) {
            error = QStringLiteral("record %1: %2").arg(n - s).arg(*bad);
            return s;
        }
        // Not advancing after slot 0 means any extra records are ignored.
        if (s > 0 && haveRow && !q.next()) {
            if (q.lastError().isValid()) {
                error = QStringLiteral("record %1: %2").arg(n - s + 1).arg(q.lastError().text());
                return s - 1;
            }
            // A file with fewer records than items: the remaining slots take
            // the last record again, as older readers did.
            haveRow = false;
            error =
                QStringLiteral("%1 holds %2 records for %3 items; the last record fills the rest")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(result.rowsRead)
                    .arg(n);
        }
    }
    return s;
}

} // namespace

LoadResult OpenNewDATA(ProgramModel& model, const QString& path, const OpenOptions& options) {
    LoadResult result;
    if (!model.DutyMode) {
        result.error = QStringLiteral("no program is selected");
        return result;
    }
    if (!QFileInfo(path).isFile()) {
        result.error = QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(path));
        return result;
    }
    const Connection c(path, true);
    auto table = openProgramTable(c, path, *model.DutyMode, result);
    if (!table)
        return result;

    // Read into a copy, so a file that fails on its first record leaves
    // the program as it was.
    const int n = table->itemCount;
    // A copy of the whole model, so a failure before the first record is applied leaves `model`
    // untouched.
    ProgramModel staged = model;
    // Entries are reset to n blank ones, but slots keep their previous items until records
    // overwrite them.
    staged.selected().entries.assign(size_t(n), ProgramEntry{});
    staged.selected().pending = false;
    // The file's bitmaps go into a folder of their own: the program edited
    // before keeps its bitmaps (an undo brings them back).
    staged.selected().bitmapFolder = options.bitmapFolder;
    // The new folder keeps the file's bitmaps away from those of the previous program. Without
    // one, nothing is read.
    if (options.restoreBitmaps && options.bitmapFolder.isEmpty()) {
        QString why;
        staged.selected().bitmapFolder = NewTextBitmapFolder(&why);
        if (staged.selected().bitmapFolder.isEmpty()) {
            result.error = QStringLiteral("%1: the text bitmaps have no folder: %2")
                               .arg(QDir::toNativeSeparators(path), why);
            return result;
        }
    }
    result.itemCount = n;
    QString error;
    const int unread = readRows(*table, path, staged, options, result, error);
    // A failure at slot n - 1 means the first record was refused, so nothing was taken over.
    if (unread == n - 1) {
        // Nothing could be taken over: the program stays as it was.
        result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error);
        return result;
    }
    // Slots the reader did not reach keep their items; their entries show them.
    ProgramTable& items = staged.selected();
    // Does nothing when every slot was read (unread is -1). Example: with n = 5 and a failure at
    // slot 2, slots 2, 1 and 0 get captions from their existing texts.
    for (int k = unread; k >= 0; --k)
        items.entries[size_t(k)].caption = ItemCaption(k + 1, items.slot[size_t(k)].datastring);
    staged.CurrentItem = n - 1;
    model = staged;
    result.loaded = true;
    // Loaded can be true while ok is false: a partial read or the last-record note is still
    // applied and reported in error.
    result.ok = error.isEmpty();
    result.error = error;
    result.TimeSect = model.ProgramTimeSect;
    result.Bright = model.ProgramBright;
    return result;
}

// Only the file-name part of allpath is used, opened from temp/ in the data folder with default
// options.
LoadResult OpenHistoryofProgramData(ProgramModel& model, const QString& allpath) {
    const QString name = StoredFileName(allpath);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        LoadResult result;
        result.error = QStringLiteral("\"%1\" names no snapshot").arg(allpath);
        return result;
    }
    return OpenNewDATA(model, DataFolder::path(QStringLiteral("temp/") + name));
}

// Stores the loaded brightness as separate mode and level keys for the selected kind. Returns
// false when nothing was loaded or the update fails. Loaded is only set after OpenNewDATA found a
// selected program, so DutyMode is present here.
bool WriteBackProgramBright(const ProgramModel& model, const LoadResult& loaded,
                            const QString& settingsPath) {
    if (!loaded.loaded)
        return false;
    const BrightnessKeys keys = brightnessKeys(*model.DutyMode);
    return updateIniFile(settingsPath,
                         [&](IniDocument& ini) {
                             ini.writeInteger(qs(kBright), keys.mode, BrightModeOf(loaded.Bright));
                             ini.writeInteger(qs(kBright), keys.level,
                                              BrightLevelOf(loaded.Bright));
                         })
        .ok;
}

} // namespace cross
