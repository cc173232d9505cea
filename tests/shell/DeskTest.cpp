// The run's core object as the command line and the windows drive it: the
// displays of the run after a restore, and every message of a send in the
// user's language.
#include "shell/Desk.h"
#include "history/HistorySql.h"
#include "programs/ProgramCodes.h"
#include "render/TextBitmapFiles.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/ScriptedDesk.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace cross;

namespace {

class DeskTest : public ::testing::Test {
  protected:
    void SetUp() override { Messages::load("ENGLISH"); }
    void knownDisplays(const QStringList& serials) {
        for (const QString& s : serials)
            data.write("Regedit/" + s + ".ini", "[system]\nusing=0\n");
    }
    void addItem(int editorType) {
        desk().chooseType(editorType);
        desk().commitItem();
    }
    Desk& desk() { return run->desk; }
    crosstest::ScriptedUser& user() { return run->user; }
    HistoryListRow entry(qint64 id) { return desk().history().GetList(id).value; }

    crosstest::TempDataFolder data;
    std::unique_ptr<crosstest::ScriptedDesk> run = std::make_unique<crosstest::ScriptedDesk>();
};

// After a restore, sends offer the entry's displays; START and OPEN offer
// every known display again; and the number of known displays, not the
// entry's, decides whether the selection is shown at all.
TEST_F(DeskTest, ARestoredEntryOffersItsDisplaysUntilANewProgram) {
    const QStringList known{"LD010-0006", "LD010-0007", "LD010-0008"};
    knownDisplays(known);
    desk().selectItem(ProgramKind::Normal, -1);
    addItem(TimeEditor);
    user().onSelect = [](DisplaySelection& s) {
        s.Click(0);
        s.Click(1);
    };
    desk().sendProgram(ProgramKind::Normal);
    ASSERT_EQ(desk().workflow().sendList().Count, 2);
    user().onSelect = nullptr;

    const auto offeredBy = [&](const std::function<void()>& command) {
        user().offered.clear();
        user().calls.clear();
        command();
        return user().calls.contains("select") ? user().offered : QStringList{"no selection"};
    };
    const QStringList entryDisplays{"LD010-0006", "LD010-0007"};
    desk().restoreEntry(entry(1), false);
    EXPECT_EQ(offeredBy([&] { desk().sendProgram(ProgramKind::Normal); }), entryDisplays);
    EXPECT_EQ(offeredBy([&] { desk().startProgram(ProgramKind::Normal); }), known);
    // The displays chosen at START serve the sends; the entry's are gone.
    EXPECT_EQ(offeredBy([&] { desk().sendProgram(ProgramKind::Normal); }),
              QStringList{"no selection"});

    desk().restoreEntry(entry(1), false);
    user().programKind = ProgramKind::Normal;
    EXPECT_EQ(offeredBy([&] { desk().openProgram(); }), known);

    // One known display: no selection, whatever the entry held.
    QFile::remove(data.path("Regedit/LD010-0007.ini"));
    QFile::remove(data.path("Regedit/LD010-0008.ini"));
    desk().restoreEntry(entry(1), false);
    EXPECT_EQ(offeredBy([&] { desk().sendProgram(ProgramKind::Normal); }),
              QStringList{"no selection"});
    EXPECT_EQ(desk().workflow().sendList().Count, 1);
    EXPECT_EQ(desk().workflow().sendList().Number[0], "LD010-0006");
}

// While a window runs exchanges of its own (the Port window, the upgrade),
// the run refuses restores; a display forgotten there leaves the run's.
TEST_F(DeskTest, AWindowWithExchangesOfItsOwnHoldsTheRunBack) {
    knownDisplays({"LD010-0006", "LD010-0007"});
    user().onSelect = [](DisplaySelection& s) {
        s.Click(0);
        s.Click(1);
    };
    desk().startProgram(ProgramKind::Normal);
    ASSERT_EQ(desk().displays().serials(), (QStringList{"LD010-0006", "LD010-0007"}));
    QSignalSpy refused(&desk(), &Desk::refused);
    desk().runExchangeWindow([&] {
        EXPECT_TRUE(desk().busy());
        EXPECT_FALSE(desk().controls().idle);
        desk().receiveText("CurrenShow0");
        QFile::remove(data.path("Regedit/LD010-0007.ini"));
    });
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(desk().busy());
    EXPECT_EQ(desk().displays().serials(), QStringList{"LD010-0006"});
}

// Every message of a send comes from the language chosen, none is built in.
TEST_F(DeskTest, EveryMessageOfASendIsInTheChosenLanguage) {
    for (const char* language : {"FRANCAIS", "ENGLISH"}) {
        SCOPED_TRACE(language);
        Messages::load(language);
        const IniDocument file = translationFile(language);
        const auto text = [&](const char* key) {
            QString t = file.readString("NewMessage", key);
            EXPECT_FALSE(t.isEmpty()) << key;
            return t.left(t.indexOf("%")); // the part before the first value
        };
        const auto toldStartsWith = [&](const char* key, const std::function<void()>& command) {
            user().told.clear();
            command();
            ASSERT_FALSE(user().told.isEmpty()) << key;
            EXPECT_TRUE(user().told.last().startsWith(text(key)))
                << key << ": " << user().told.last().toStdString();
        };
        for (const QString& f : QDir(data.path("Regedit")).entryList(QDir::Files))
            QFile::remove(data.path("Regedit/" + f));
        desk().selectItem(ProgramKind::Normal, -1);

        toldStartsWith("NoDisplay", [&] { desk().sendProgram(ProgramKind::Normal); });
        toldStartsWith("NoDisplay", [&] { desk().startProgram(ProgramKind::Duty); });
        knownDisplays({"LD010-006"});
        toldStartsWith("BadDisplay", [&] { desk().sendProgram(ProgramKind::Normal); });
        knownDisplays({"LD010-06"});
        toldStartsWith("TickDisplays", [&] { desk().sendProgram(ProgramKind::Normal); });
        QFile::remove(data.path("Regedit/LD010-006.ini"));
        QFile::remove(data.path("Regedit/LD010-06.ini"));
        knownDisplays({"LD010-0006"});
        toldStartsWith("EmptyProgramSent", [&] { desk().sendProgram(ProgramKind::Normal); });

        addItem(FreeTextEditor);
        desk().setFreeText(QStringLiteral("Garde"));
        desk().commitItem();
        // The text's drawing is written, then its file goes missing.
        ASSERT_TRUE(writeHeldTextBitmaps());
        QFile::remove(desk().model().item(0).dirstr.chopped(4) + "_LD0.bmp");
        toldStartsWith("SendStopped", [&] { desk().sendProgram(ProgramKind::Normal); });

        user().answers[Question::SaveBeforeSending] = Answer::Yes;
        user().answers[Question::SendNow] = Answer::No;
        data.write("a file", "");
        user().saveFile = data.path("a file/x.db"); // a folder that cannot be
        toldStartsWith("NotSaved", [&] { desk().sendProgram(ProgramKind::Normal); });
        user().answers.clear();

        crosstest::OtherConnection other(data.path("history.db"));
        other.run("BEGIN IMMEDIATE");
        toldStartsWith("NotRecorded", [&] { desk().setClock(); });
        other.run("ROLLBACK");

        DisplaySelection many;
        QList<KnownDisplay> displays;
        for (int i = 0; i < kMaxSendDisplays + 1; ++i)
            displays.append({QStringLiteral("LD010-%1").arg(i, 4, 10, QLatin1Char('0')), QString(),
                             true, true});
        many.Load(displays);
        EXPECT_EQ(many.refusal(), file.readString("NewMessage", "TooManyDisplays")
                                      .arg(kMaxSendDisplays + 1)
                                      .arg(kMaxSendDisplays));

        // A command refused while a send runs says why.
        QSignalSpy refused(&desk(), &Desk::refused);
        user().whileChoosing = [&] { desk().startProgram(ProgramKind::Normal); };
        desk().sendBrightness();
        user().whileChoosing = nullptr;
        ASSERT_EQ(refused.count(), 1);
        EXPECT_EQ(refused[0][0].toString(), text("Busy"));
        user().answers[Question::DeleteAllItems] = Answer::Yes;
        desk().deleteAllItems(ProgramKind::Normal);
        user().answers.clear();
    }
}

} // namespace
