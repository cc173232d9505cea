/*
 * Tests the program file directly: SaveNewDATA writes a ProgramModel into an SQLite table named
 * program, and OpenNewDATA reads it back, with the snapshot, folder and brightness helpers
 * alongside. A fixture builds items through ItemEditor as the editor would, and a local sql helper
 * opens the saved file over its own Qt SQL connection so tests can inspect encodings, damage
 * records or drop columns. The tests cover field-by-field round trips, the stored encodings and
 * record order, the refusals that leave the open model as it was, partial loads, and where text
 * bitmaps get written.
 */
#include "programs/ProgramFile.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramFileFormat.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "schedules/ItemDateWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Runs statements on a program file outside the program's code.
QList<QVariantList> sql(const QString& file, const QString& statement,
                        const QVariantList& binds = {}) {
    // Each call opens its connection under a fresh unique name, so calls never share or clash with
    // a connection left open elsewhere.
    const QString name = QUuid::createUuid().toString();
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
        // Binds are positional and fill the ? placeholders in order.
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            // Every column of a row is kept as a QVariant, so callers index rows by column
            // position in the SELECT.
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Makes an in-memory BMP of one colour; different sizes and colours give bitmaps whose bytes tell
// them apart.
QByteArray bitmapBytes(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Drives the date window dialog as a user would: opens it for the item at index starting from
// from, clicks the first and last day, sets start and end hour and minute, then has the editor
// apply the window.
void setWindow(ProgramModel& m, ItemEditor& e, int index, QDate from, QDate to, int sh, int sm,
               int eh, int em) {
    ItemDateWindow w = ItemDateWindow::show(m.dates, index, from);
    w.clickStartDay(from);
    w.clickEndDay(to);
    w.SetTime(ItemDateWindow::SH, sh);
    w.SetTime(ItemDateWindow::SM, sm);
    w.SetTime(ItemDateWindow::EH, eh);
    w.SetTime(ItemDateWindow::EM, em);
    e.applyDateWindow(index, w);
}

struct FileFixture : ::testing::Test {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    ItemEditor e{m};

    // Every test starts from a normal program of family 2 with synchronised displays and family
    // 2's animation catalog.
    void SetUp() override {
        m.DutyMode = ProgramKind::Normal;
        m.CurrentFamily = 2;
        m.SyncDisplays = true;
        e.catalog = CurrentAnimationCatalog(2, false);
    }
    // Prepares and commits an item of the given type with its defaults and returns CurrentItem,
    // its index; the editor setters called next act on that item.
    int add(int nameint) {
        EXPECT_TRUE(e.prepareItem(nameint));
        EXPECT_TRUE(e.commit());
        return m.CurrentItem;
    }
    // A program with every item type and every option set away from its
    // default somewhere, and model bitmaps that differ per model.
    void buildEveryType() {
        // The animation is committed first and changed afterwards, so these setters act on an item
        // already in the program.
        EXPECT_TRUE(e.chooseAnimation(9, QStringLiteral("Croix verte"), 15));
        EXPECT_TRUE(e.commit());
        e.setStatic(true);
        e.setColourOption(false);
        e.setPausePosition(5);

        add(DateType);
        e.setSizeClass(SizeClass::Medium);
        e.setStatic(true);
        e.setCross(true);
        // The date is item 1, so its window is set on index 1.
        setWindow(m, e, 1, QDate(2021, 12, 25), QDate(2022, 1, 2), 8, 30, 19, 0);

        add(TimeType);
        e.setSizeClass(SizeClass::Large);
        e.setCrossColour(1);
        e.setCross(true);
        e.setTextColour(1);
        e.setInverse(true);
        // setChecked takes the index itself; 2 is the time item just added.
        e.setChecked(2, false);

        add(TemperatureType);
        e.setSizeClass(SizeClass::Small);
        e.setEffectPosition(16);
        e.setSpeedPosition(1);

        const int t = add(FreeTextType);
        e.setFreeText(QStringLiteral("Pharmacie de garde"));
        e.setSizeBoxPosition(3);
        e.setBold(true);
        e.setItalic(true);
        e.setUnderline(true);
        e.setEffectPosition(2);
        setWindow(m, e, t, QDate(2024, 2, 29), QDate(2024, 3, 1), 0, 0, 23, 55);
        int colour = 1;
        // Each model bitmap of the text gets its own width and red level (49, 50, ... pixels
        // wide), so a lost or swapped bitmap changes the bytes; colour advances through the comma
        // after EXPECT_TRUE, once per path.
        for (const QString& path : modelBitmapPaths(m.item(t).dirstr))
            EXPECT_TRUE(
                writeTextBitmap({path, bitmapBytes(48 + colour, 16, qRgb(colour * 20, 0, 0))})),
                ++colour;

        add(TwoLineTextType);
        e.setTwoLines(QStringLiteral("OUVERT"), QStringLiteral("24H 7J"));
        e.setTextColour(1);
        // Set on the model directly, bypassing the editor, after every item exists.
        m.dates.Ctimeflag = 0;
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array instead of failing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The model bitmaps of an item by file name, wherever its program keeps them.
std::map<QString, QByteArray> modelBitmaps(const QString& dirstr) {
    // Keys are bare file names, so bitmaps kept in two different folders can be compared.
    std::map<QString, QByteArray> out;
    for (const QString& path : modelBitmapPaths(dirstr))
        out[QFileInfo(path).fileName()] = fileBytes(path);
    return out;
}

} // namespace

// Saves every item type, deletes the text's model bitmaps from disk, then opens the file into a
// fresh model: everything, those bitmaps included, must come back from the file.
TEST_F(FileFixture, SaveAndOpenRoundTripEveryItemType) {
    buildEveryType();
    const QString file = dir.path("Data1/HD/every.db");
    {
        // TimeSect and Bright are passed in the values argument; the LoadResult returns both, and
        // the model also gets Bright.
        const SaveResult sr = SaveNewDATA(m, file, {QStringLiteral("schedule-string"), 0x13});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }

    // The copy is taken after the save, since saving can change the model, as the outmodeint check
    // in ValueEncodingsAndRecordOrder shows.
    const ProgramModel saved = m;
    const int n = m.itemCount();
    // Item 4 is the free text from buildEveryType; its dirstr names the base bitmap, and the model
    // bitmaps' paths derive from it.
    const QString textPath = m.item(4).dirstr;
    const auto bitmaps = modelBitmaps(textPath);
    for (const QString& path : modelBitmapPaths(textPath))
        ASSERT_TRUE(QFile::remove(path)); // must come back from the file

    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    const LoadResult r = OpenNewDATA(loaded, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.itemCount, n);
    EXPECT_EQ(r.TimeSect, QStringLiteral("schedule-string"));
    EXPECT_EQ(r.Bright, 0x13);
    EXPECT_EQ(loaded.ProgramBright, 0x13);
    EXPECT_EQ(loaded.BitmapCounter, saved.BitmapCounter);
    EXPECT_TRUE(loaded.SyncDisplays);
    EXPECT_EQ(loaded.dates.Ctimeflag, 0);
    EXPECT_EQ(loaded.selected().entries, saved.selected().entries);

    for (int s = 0; s < n; ++s) {
        ProgramItem expected = saved.item(s);
        const ProgramItem& got = loaded.item(s);
        // Derived on reading: the text marker, and the path of types above
        // 136 rebuilt inside the data folder.
        // A text's bitmaps come back in a folder of the opened program's own.
        if (IsTextType(expected.nameint)) {
            expected.english_arabe = expected.stoptime;
            expected.dirstr = QDir(loaded.selected().bitmapFolder)
                                  .filePath(QFileInfo(expected.dirstr).fileName());
        }
        if (expected.nameint > LastAnimationType && expected.dirstr.isEmpty())
            expected.dirstr = DataFolder::path(expected.datastring);
        EXPECT_EQ(got, expected) << "slot " << s;
        EXPECT_EQ(loaded.dates.flag[size_t(s)], saved.dates.flag[size_t(s)]) << s;
        EXPECT_EQ(loaded.dates.date_time[size_t(s)], saved.dates.date_time[size_t(s)]) << s;
        EXPECT_EQ(loaded.dates.Tanswer[size_t(s)], saved.dates.Tanswer[size_t(s)]) << s;
        // An empty date string in the model is stored, and read back, as "NO".
        const QString noDate = saved.dates.dates[size_t(s)].isEmpty()
                                   ? QStringLiteral("NO")
                                   : saved.dates.dates[size_t(s)];
        EXPECT_EQ(loaded.dates.dates[size_t(s)], noDate) << s;
    }
    // Item 1's window is the one ProgramCommandsTest builds from its description, and it packs to
    // the same hex there.
    EXPECT_EQ(loaded.dates.Tanswer[1].toHex(), QByteArray("0121122522010208301900000000"
                                                          "00"));
    // The model bitmaps are back, byte for byte; the base file is "1.bmp".
    const QString loadedText = loaded.item(4).dirstr;
    // The loaded text bitmaps land in a new folder of their own, not where the saved ones were.
    EXPECT_NE(QFileInfo(loadedText).path(), QFileInfo(textPath).path());
    EXPECT_EQ(modelBitmaps(loadedText), bitmaps);
    // The loaded base file equals the data folder's 1.bmp byte for byte, and 1.bmp is a 1 by 1
    // image.
    EXPECT_EQ(fileBytes(loadedText), dir.read(QStringLiteral("1.bmp")));
    EXPECT_EQ(QImage(dir.path("1.bmp")).size(), QSize(1, 1));

    // Saved again from the loaded model, the file's records are identical.
    const QString again = dir.path("again.db");
    {
        // Saving the loaded model with the values the load returned must give a table equal to the
        // first, record for record.
        const SaveResult sr = SaveNewDATA(loaded, again, {r.TimeSect, r.Bright});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    const QString all = QStringLiteral("SELECT * FROM program ORDER BY rowid");
    const auto first = sql(file, all);
    const auto second = sql(again, all);
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype row = 0; row < first.size(); ++row)
        for (qsizetype col = 0; col < first[row].size(); ++col) {
            // Columns past kProgramFields get kExactTextColumn as their name, used only in failure
            // messages.
            const std::string field(size_t(col) < kProgramFields.size()
                                        ? kProgramFields[size_t(col)].name
                                        : kExactTextColumn);
            if (field == "dirtext" && first[row][FName].toInt() > LastAnimationType &&
                !IsTextType(first[row][FName].toInt()))
                continue; // a type caption comes back as a path in the data folder
            EXPECT_EQ(first[row][col], second[row][col]) << "row " << row << " " << field;
        }
}

// Three items with unusual values are saved, and the raw columns are read to check how each value
// is written and read back.
TEST_F(FileFixture, ValueEncodingsAndRecordOrder) {
    add(TimeType);
    m.item(0).datastring = QStringLiteral("   ");
    const int a = add(DateType);
    m.item(a).datastring.clear();
    e.setStatic(true);
    m.item(a).InfoColor = 3;
    m.item(a).Font5x7 = 1;
    e.setChecked(a, false);
    const int t = add(FreeTextType);
    m.BitmapCounter = 300; // stored as its low 8 bits
    // Only one model bitmap exists; the others are replaced by "1.bmp".
    const QString hd1 = modelBitmapPath(m.item(t).dirstr, u"HD1");
    ASSERT_TRUE(writeTextBitmap({hd1, bitmapBytes(5, 5, qRgb(255, 0, 0))}));

    const QString file = dir.path("enc.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {QStringLiteral("T"), 0x21});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    const auto rows =
        sql(file,
            QStringLiteral(
                "SELECT \"index\", text, dirtext, inspeed, \"time\", Font5x7, outmode, date_time, "
                "dates, datee, flag, isyesorno, Picture1, Picture5, Bright, TimeSect, name "
                "FROM program ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3);
    // Records are written in reverse item order: rows[0] is item 2, the free text, and rows[2] is
    // item 0, the time.
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("2")); // last item first
    EXPECT_EQ(rows[2][0].toString(), QStringLiteral("0"));
    // The time's text of three spaces is stored as "NULL", and the date's empty text as "Texte" in
    // both text and dirtext.
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("NULL"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Texte"));
    EXPECT_EQ(rows[1][2].toString(), QStringLiteral("Texte")); // empty dirstr: the text
    // The static date's speed 3 is stored with 128 added; the loaded model reads 3 back.
    EXPECT_EQ(rows[1][3].toInt(), 3 + 128);
    EXPECT_EQ(rows[1][4].toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[2][4].toString(), QStringLiteral("0"));
    // The model's Font5x7 of 1 is stored as 49 in the file, and the load below turns it back into
    // 1.
    EXPECT_EQ(rows[1][5].toInt(), 49);
    // The counter 300 keeps only its low byte, 44, in the free text's outmode, and the save writes
    // 44 back into the model's outmodeint too.
    EXPECT_EQ(rows[0][6].toInt(), 300 & 0xFF);
    EXPECT_EQ(m.item(t).outmodeint, 300 & 0xFF);
    // An item with no window stores 28 zeros in date_time, "NO" in dates and in datee, and flag 0.
    EXPECT_EQ(rows[2][7].toString(), QString(28, QLatin1Char('0')));
    EXPECT_EQ(rows[2][8].toString(), QStringLiteral("NO"));
    EXPECT_EQ(rows[2][9].toString(), QStringLiteral("NO"));
    EXPECT_EQ(rows[2][10].toInt(), 0);
    EXPECT_EQ(rows[2][11].toInt(), 1);
    // Picture1 of a non-text item, and a text's missing model bitmap, both hold the bytes of
    // 1.bmp; Picture5 holds the one HD1 bitmap that was written.
    const QByteArray substitute = dir.read(QStringLiteral("1.bmp"));
    EXPECT_EQ(rows[2][12].toByteArray(), substitute); // not a text item
    EXPECT_EQ(rows[0][12].toByteArray(), substitute); // missing LD0 bitmap
    EXPECT_EQ(rows[0][13].toByteArray(), bitmapBytes(5, 5, qRgb(255, 0, 0)));
    // Bright and TimeSect from the values argument are written into the records.
    EXPECT_EQ(rows[0][14].toInt(), 0x21);
    EXPECT_EQ(rows[0][15].toString(), QStringLiteral("T"));
    EXPECT_EQ(rows[0][16].toString(), QStringLiteral("141"));

    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    ASSERT_TRUE(OpenNewDATA(loaded, file).ok);
    // The exact text comes back from its own column.
    EXPECT_EQ(loaded.item(0).datastring, QStringLiteral("   "));
    EXPECT_EQ(loaded.item(1).datastring, QString());
    EXPECT_EQ(loaded.item(1).Check_BB, 1);
    EXPECT_EQ(loaded.item(1).inspeed, 3);
    EXPECT_EQ(loaded.item(1).InfoColor, 3);
    EXPECT_EQ(loaded.item(1).Font5x7, 1);
    // The time item had no window: flag 0 and Tanswer of 15 zero bytes.
    EXPECT_EQ(loaded.dates.flag[0], 0);
    EXPECT_EQ(loaded.dates.Tanswer[0], QByteArray(15, '\0'));
    EXPECT_EQ(loaded.BitmapCounter, 300 & 0xFF);
}

// The `text` field keeps its encodings ("NULL" for blanks, "Texte" for
// nothing), so the texts that collide with them come back from the exact
// column; a file without it (written before) reads as it always did.
TEST_F(FileFixture, TextsThatLookLikeTheEncodingsComeBackAsTyped) {
    // Each text collides with an encoding or is blank; through the exact-text column all five come
    // back unchanged.
    const QStringList texts{"NULL", "", "Texte", " ", "  NULL  "};
    for (const QString& text : texts) {
        add(TimeType);
        m.item(m.CurrentItem).datastring = text;
    }
    const QString file = dir.path("texts.db");
    ASSERT_TRUE(SaveNewDATA(m, file, {}).ok);
    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    ASSERT_TRUE(OpenNewDATA(loaded, file).ok);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(loaded.item(i).datastring, texts[i]) << i;

    // Without the exact column the loader decodes text alone: a stored "NULL" reads as one space
    // and "Texte" stays "Texte", which is how the texts "NULL", "" and " " come back.
    sql(file, QStringLiteral("ALTER TABLE program DROP COLUMN exacttext"));
    ASSERT_TRUE(OpenNewDATA(loaded, file).ok);
    EXPECT_EQ(loaded.item(0).datastring, " ");
    EXPECT_EQ(loaded.item(1).datastring, "Texte");
    EXPECT_EQ(loaded.item(3).datastring, " ");
}

// A number a field cannot hold is refused with the field's name, never cut
// to fit (300 would show as effect 44).
TEST_F(FileFixture, NumbersOutsideTheirFieldAreRefusedByName) {
    struct Case {
        const char* field;
        qlonglong value;
    };
    // Values just past eight bits (256), negatives and 2 to the power 40 each fall outside some
    // field's range.
    const Case cases[] = {{"inmode", 300},   {"stoptime", 256},      {"outspeed", -1},
                          {"Font5x7", 4096}, {"flag", 999},          {"Ctimeflag", 256},
                          {"fontsize", -12}, {"GB_HDID", 1LL << 40}, {"showlab", 256}};
    add(TimeType);
    const QString file = dir.path("range.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The file is saved afresh each time, so only one field is out of range at a time, and
        // that value is written into every record.
        ASSERT_TRUE(SaveNewDATA(m, file, {}).ok);
        sql(file, QStringLiteral("UPDATE program SET \"%1\" = ?").arg(c.field), {c.value});
        ProgramModel loaded;
        loaded.DutyMode = ProgramKind::Normal;
        const LoadResult r = OpenNewDATA(loaded, file);
        EXPECT_FALSE(r.loaded);
        EXPECT_TRUE(r.error.contains(
            QStringLiteral("field \"%1\" holds %2, outside").arg(c.field).arg(c.value)))
            << r.error.toStdString();
    }
}

// The table has one column per kProgramFields entry, in that order, plus the exact-text column
// last; Alpha fields are TEXT, Graphic fields BLOB, and the rest INTEGER.
TEST_F(FileFixture, SchemaHoldsTheFieldsInOrder) {
    add(TimeType);
    const QString file = dir.path("schema.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    const auto cols = sql(file, QStringLiteral("PRAGMA table_info(program)"));
    ASSERT_EQ(cols.size(), qsizetype(kProgramFields.size()) + 1);
    EXPECT_EQ(cols.last()[1].toString().toStdString(), kExactTextColumn);
    for (size_t i = 0; i < kProgramFields.size(); ++i) {
        EXPECT_EQ(cols[qsizetype(i)][1].toString().toStdString(), kProgramFields[i].name);
        const char* type = kProgramFields[i].kind == FieldKind::Alpha     ? "TEXT"
                           : kProgramFields[i].kind == FieldKind::Graphic ? "BLOB"
                                                                          : "INTEGER";
        EXPECT_EQ(cols[qsizetype(i)][2].toString(), QLatin1String(type));
    }
    // The alpha lengths hold in the file itself.
    QSqlDatabase::database(); // no default connection needed
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // SQLite itself refuses the two-character '10' in the time column.
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE program SET \"time\" = '10'")));
    }
    QSqlDatabase::removeDatabase(name);
    // Long values are cut to the field length instead of failing the save.
    m.item(0).datastring = QString(300, QLatin1Char('x'));
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    EXPECT_EQ(sql(file, QStringLiteral("SELECT length(text) FROM program"))[0][0].toInt(), 200);
}

TEST_F(FileFixture, NotAProgramFileLeavesTheProgramAsItWas) {
    add(TimeType);
    add(DateType);
    const ProgramModel before = m;
    // Each failed open must report ok and loaded false, give a message containing the expected
    // words, and leave the model's entries and first item as they were.
    auto expectUntouched = [&](const QString& file, const char* words) {
        const LoadResult r = OpenNewDATA(m, file);
        EXPECT_FALSE(r.ok) << words;
        EXPECT_FALSE(r.loaded) << words;
        EXPECT_TRUE(r.error.contains(QLatin1String(words))) << r.error.toStdString();
        EXPECT_EQ(m.selected().entries, before.selected().entries) << words;
        EXPECT_EQ(m.item(0), before.item(0)) << words;
    };
    dir.write(QStringLiteral("notes.db"), "just some text, not a table\n");
    expectUntouched(dir.path("notes.db"), "is not a program file");
    expectUntouched(dir.path("missing.db"), "does not exist");

    // A valid SQLite file without a program table is refused by that table's name.
    sql(dir.path("other.db"), QStringLiteral("CREATE TABLE people (name TEXT)"));
    expectUntouched(dir.path("other.db"), "no table \"program\"");

    const QString file = dir.path("good.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    QFile::copy(file, dir.path("nofield.db"));
    sql(dir.path("nofield.db"), QStringLiteral("ALTER TABLE program DROP COLUMN GB_HDID"));
    expectUntouched(dir.path("nofield.db"), "field \"GB_HDID\" is missing");

    QFile::copy(file, dir.path("empty.db"));
    sql(dir.path("empty.db"), QStringLiteral("DELETE FROM program"));
    expectUntouched(dir.path("empty.db"), "holds no items");

    // Records come in reverse item order, so the record of item 1, the last of the two, is the
    // first one read.
    QFile::copy(file, dir.path("badfirst.db"));
    sql(dir.path("badfirst.db"),
        QStringLiteral("UPDATE program SET inspeed = 'fast' WHERE \"index\" = '1'"));
    expectUntouched(dir.path("badfirst.db"), "\"inspeed\" is not a number");

    // A file cut short is no database any more.
    QByteArray bytes = dir.read(QStringLiteral("good.db"));
    // The first third of a valid database can no longer be opened; only a non-empty error is
    // required here.
    dir.write(QStringLiteral("cut.db"), bytes.left(bytes.size() / 3));
    const LoadResult cut = OpenNewDATA(m, dir.path("cut.db"));
    EXPECT_FALSE(cut.ok);
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_EQ(m.selected().entries, before.selected().entries);

    // Too many items for the duty program.
    m.DutyMode = ProgramKind::Duty;
    for (int i = 0; i < 5; ++i)
        add(TimeType);
    m.DutyMode = ProgramKind::Normal;
    for (int i = 0; i < 6; ++i)
        add(TimeType);
    {
        const SaveResult sr = SaveNewDATA(m, dir.path("eight.db"), {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    m.DutyMode = ProgramKind::Duty;
    const LoadResult big = OpenNewDATA(m, dir.path("eight.db"));
    EXPECT_FALSE(big.loaded);
    EXPECT_TRUE(big.error.contains(QLatin1String("at most 6"))) << big.error.toStdString();
    // The duty program keeps its five items after the refused open.
    EXPECT_EQ(m.itemCount(), 5);
}

// Four time items, the last one with pause position 5; item 1's record is then damaged.
TEST_F(FileFixture, ErrorPartWayKeepsItemsReadAndSaysSo) {
    for (int i = 0; i < 4; ++i)
        add(TimeType);
    e.setPausePosition(5);
    const QString file = dir.path("part.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    // FileRow 3 (item 1) is damaged.
    sql(file, QStringLiteral("UPDATE program SET date_time = 'zz' WHERE \"index\" = '1'"));
    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    const LoadResult r = OpenNewDATA(loaded, file);
    // The load stops at the bad record with ok false but loaded true: two records read, items 3
    // and 2 filled, item 3's pause position 5 stored as stoptime 9, and item 0, after the bad
    // record, left empty.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.error.contains(QLatin1String("record 3"))) << r.error.toStdString();
    EXPECT_EQ(r.rowsRead, 2);
    ASSERT_EQ(loaded.itemCount(), 4);
    EXPECT_EQ(loaded.item(3).stoptime, 9);
    EXPECT_EQ(loaded.entry(3).caption, QStringLiteral("4:Heure"));
    EXPECT_EQ(loaded.entry(0).caption, QStringLiteral("1:")); // not reached: an empty slot
}

TEST_F(FileFixture, FewerRecordsThanItemsRepeatTheLastRecord) {
    // Six items alternating by index, with time at the even indexes.
    for (int i = 0; i < 6; ++i)
        add(i % 2 ? DateType : TimeType);
    const QString file = dir.path("short.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    // Keep the records of items 5 and 4 only.
    sql(file, QStringLiteral("DELETE FROM program WHERE CAST(\"index\" AS INTEGER) < 4"));
    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    const LoadResult r = OpenNewDATA(loaded, file);
    EXPECT_TRUE(r.loaded);
    EXPECT_FALSE(r.ok);
    // The error names the two records found against the six items.
    EXPECT_TRUE(r.error.contains(QLatin1String("2 records for 6 items"))) << r.error.toStdString();
    ASSERT_EQ(loaded.itemCount(), 6);
    // Missing records repeat the last one read, item 4's time record, so items 0 through 4 all
    // become time items captioned "5:Heure", while item 5 keeps its own date.
    for (int s = 0; s <= 4; ++s) {
        EXPECT_EQ(loaded.item(s).nameint, TimeType) << s;
        EXPECT_EQ(loaded.entry(s).caption, QStringLiteral("5:Heure")) << s;
    }
    EXPECT_EQ(loaded.item(5).nameint, DateType);
}

// Each case writes one dirtext into the saved free text's record; accepted names keep only their
// file name and land in a bitmaps folder inside the data folder, with the base file and its _FP0
// model bitmap written there.
TEST_F(FileFixture, CraftedBitmapNamesStayInTheDataFolder) {
    add(FreeTextType);
    const QString file = dir.path("crafted.db");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    // The settings file is read first, so the case naming ../tiaoping.ini can be shown to leave it
    // unchanged.
    const QByteArray settings = dir.read(QStringLiteral("tiaoping.ini"));

    QTemporaryDir outside;
    // A path that starts in a temporary folder outside the data folder and climbs out of it with
    // "..".
    const QString escape = outside.path() + QStringLiteral("/sub/../../evil.bmp");
    // Names that end in a usable .bmp file name are accepted; a name pointing at the settings
    // file, a bare "..", and a name with nothing before ".bmp" are refused.
    const struct {
        QString dirtext;
        bool accepted;
        QString lands; // where the base file is written, inside the data folder
    } cases[] = {
        {QStringLiteral("../../evil.bmp"), true, QStringLiteral("evil.bmp")},
        {escape, true, QStringLiteral("evil.bmp")},
        {QStringLiteral("C:\\Program\\..\\..\\win.bmp"), true, QStringLiteral("win.bmp")},
        {QStringLiteral("../tiaoping.ini"), false, QString()},
        {QStringLiteral(".."), false, QString()},
        {QStringLiteral("x/.bmp"), false, QString()},
    };
    for (const auto& c : cases) {
        sql(file, QStringLiteral("UPDATE program SET dirtext = ?"), {c.dirtext});
        ProgramModel loaded;
        loaded.DutyMode = ProgramKind::Normal;
        const LoadResult r = OpenNewDATA(loaded, file);
        EXPECT_EQ(r.ok, c.accepted) << c.dirtext.toStdString() << r.error.toStdString();
        if (c.accepted) {
            const QDir folder(loaded.selected().bitmapFolder);
            EXPECT_TRUE(folder.path().startsWith(dir.path("bitmaps/")));
            EXPECT_EQ(loaded.item(0).dirstr, folder.filePath(c.lands));
            EXPECT_TRUE(QFile::exists(folder.filePath(c.lands)));
            EXPECT_TRUE(
                QFile::exists(folder.filePath(QFileInfo(c.lands).completeBaseName() + "_FP0.bmp")));
        } else {
            EXPECT_FALSE(r.loaded);
        }
    }
    // Nothing named evil.bmp is written beside the data folder, nothing inside the outside folder,
    // and the settings stay as they were.
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("evil.bmp"))));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("tiaoping.ini")), settings);
}

// An unrelated file sits at the target path first; the save replaces it and leaves only p.db in
// the folder, hidden files included.
TEST_F(FileFixture, SaveReplacesInOneStepAndLeavesNoTemporaryFile) {
    add(TimeType);
    const QString file = dir.path("Data1/HD/p.db");
    dir.write(QStringLiteral("Data1/HD/p.db"), "an older, unrelated file");
    {
        const SaveResult sr = SaveNewDATA(m, file, {});
        ASSERT_TRUE(sr.ok) << sr.error.toStdString();
    }
    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    EXPECT_TRUE(OpenNewDATA(loaded, file).ok);
    EXPECT_EQ(QDir(dir.path("Data1/HD")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.db")});

    // A target that cannot be replaced fails without leaving anything behind.
    QDir().mkpath(dir.path("Data1/HD/blocked.db/inside"));
    const SaveResult bad = SaveNewDATA(m, dir.path("Data1/HD/blocked.db"), {});
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_EQ(QDir(dir.path("Data1/HD")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.db")});
}

// Normal programs live under Data1 and duty programs under Data2, in a folder named after the
// family: index 0 is FP, 3 is BC, and -1 gives HD.
TEST_F(FileFixture, FamilyFolders) {
    EXPECT_EQ(ProgramFolder(ProgramKind::Normal, 0), dir.path("Data1/FP"));
    EXPECT_EQ(ProgramFolder(ProgramKind::Duty, 3), dir.path("Data2/BC"));
    EXPECT_EQ(ProgramFolder(ProgramKind::Normal, -1), dir.path("Data1/HD"));
}

// A snapshot is saved as temp/<name>.db, and opening one finds it in temp by the file name of the
// path given, so an old Windows path still reaches 17.db; a path ending in ".." names no file and
// fails.
TEST_F(FileFixture, SnapshotsLiveInTemp) {
    add(DateType);
    ASSERT_TRUE(SaveHistoryofProgramData(m, dir.path("temp"), QStringLiteral("17"), {}).ok);
    EXPECT_TRUE(QFile::exists(dir.path("temp/17.db")));
    ProgramModel loaded;
    loaded.DutyMode = ProgramKind::Normal;
    EXPECT_TRUE(OpenHistoryofProgramData(loaded, QStringLiteral("C:\\old\\place\\17.db")).ok);
    EXPECT_EQ(loaded.item(0).nameint, DateType);
    EXPECT_FALSE(OpenHistoryofProgramData(loaded, QStringLiteral("x/..")).ok);
}

// Bright 2 * 16 + 3 splits into 2 and 3, written to the duty keys Sbrightauto and Sbright because
// the model is a duty one; the normal key brightauto keeps its 1.
TEST_F(FileFixture, OpeningForEditingWritesTheProgramBrightnessBack) {
    add(DateType);
    ProgramFileValues values;
    values.Bright = 2 * 16 + 3; // manual, level 3
    ASSERT_TRUE(SaveNewDATA(m, dir.path("b.db"), values).ok);
    dir.write("tiaoping.ini", "[bright]\nbrightauto=1\nbright=1\nSbrightauto=1\nSbright=1\n");

    ProgramModel duty;
    duty.DutyMode = ProgramKind::Duty;
    const LoadResult loaded = OpenNewDATA(duty, dir.path("b.db"));
    ASSERT_TRUE(WriteBackProgramBright(duty, loaded, DataFolder::settingsFile()));
    const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
    EXPECT_EQ(ini.readInteger("bright", "Sbrightauto", 0), 2);
    EXPECT_EQ(ini.readInteger("bright", "Sbright", 0), 3);
    EXPECT_EQ(ini.readInteger("bright", "brightauto", 0), 1); // the normal keys stay

    ProgramModel none;
    none.DutyMode = ProgramKind::Normal;
    // A load that failed leaves nothing to write back, and WriteBackProgramBright returns false.
    EXPECT_FALSE(WriteBackProgramBright(none, OpenNewDATA(none, dir.path("missing.db")),
                                        DataFolder::settingsFile()));
}
