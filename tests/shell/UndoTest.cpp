// Every change of the programs is one command on the run's undo stack:
// committing, moving, deleting, deleting all and restoring an entry are
// undone and redone whole; a send is not a change and clears nothing.
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "shell/Desk.h"
#include "support/ScriptedDesk.h"
#include "support/TempDataFolder.h"

#include <QUndoStack>
#include <gtest/gtest.h>

using namespace cross;

namespace {

class UndoTest : public ::testing::Test {
  protected:
    void SetUp() override { Messages::load("ENGLISH"); }
    Desk& desk() { return run->desk; }
    void addItem(int editorType) {
        desk().chooseType(editorType);
        desk().commitItem();
    }
    // The information types of the normal program, in list order.
    QList<int> normalItems() const {
        QList<int> out;
        const ProgramTable& t = run->desk.model().programs[0];
        for (int i = 0; i < t.committed(); ++i)
            out << t.slot[size_t(i)].nameint;
        return out;
    }
    // The keys and values of the sections a restore writes.
    static QStringList scheduleAndBrightnessKeys() {
        const IniDocument ini = IniDocument::loadFresh(DataFolder::settingsFile());
        QStringList out;
        for (const QString& section : {QStringLiteral("time"), QStringLiteral("bright")})
            for (const QString& key : ini.keys(section))
                out << section + "/" + key + "=" + ini.readString(section, key);
        return out;
    }

    crosstest::TempDataFolder data;
    std::unique_ptr<crosstest::ScriptedDesk> run = std::make_unique<crosstest::ScriptedDesk>();
};

TEST_F(UndoTest, EditMoveDeleteAndDeleteAllAreUndoneAndRedone) {
    desk().selectItem(ProgramKind::Normal, -1);
    addItem(TimeEditor);
    addItem(DateEditor);
    const QList<int> two{TimeType, DateType};
    ASSERT_EQ(normalItems(), two);

    struct Case {
        const char* name;
        std::function<void()> change;
        QList<int> after;
    };
    const Case cases[] = {
        {"edit", [&] { addItem(TimeEditor); }, {TimeType, DateType, TimeType}},
        {"move", [&] { desk().moveItem(ProgramKind::Normal, 0, false); }, {DateType, TimeType}},
        {"delete", [&] { desk().deleteItem(ProgramKind::Normal, 0); }, {DateType}},
        {"delete all",
         [&] {
             run->user.answers[Question::DeleteAllItems] = Answer::Yes;
             desk().deleteAllItems(ProgramKind::Normal);
         },
         {}},
    };
    // The windows read the controls when the run reports a change: Redo is
    // offered as soon as an undo has been reported.
    DeskControls reported;
    QObject::connect(&desk(), &Desk::changed, [&] { reported = desk().controls(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(normalItems(), c.after);
        ASSERT_TRUE(desk().undoStack().canUndo());
        desk().undo();
        EXPECT_EQ(normalItems(), two);
        EXPECT_TRUE(reported.redo);
        desk().redo();
        EXPECT_FALSE(reported.redo);
        EXPECT_EQ(normalItems(), c.after);
        desk().undo();
        EXPECT_EQ(normalItems(), two);
    }
    // A command that changes nothing leaves nothing to undo.
    const int commands = desk().undoStack().count();
    desk().moveItem(ProgramKind::Normal, 0, true);
    EXPECT_EQ(desk().undoStack().count(), commands);
}

TEST_F(UndoTest, ARestoreIsUndoneWholeAndASendClearsNothing) {
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=0\n");
    IniFile settings(DataFolder::settingsFile());
    settings.writeInteger("bright", "brightauto", 1);
    settings.writeInteger("bright", "bright", 1);
    desk().selectItem(ProgramKind::Normal, -1);
    addItem(TimeEditor);
    desk().sendProgram(ProgramKind::Normal);
    // The send is no change of the programs: the commit is still undoable.
    EXPECT_EQ(desk().undoStack().count(), 1);

    addItem(DateEditor);
    settings.writeInteger("bright", "brightauto", 2);
    settings.writeInteger("bright", "bright", 3);
    settings.writeInteger("time", "NormalStartth", 7);
    const QStringList keysBefore = scheduleAndBrightnessKeys();
    const QList<int> programBefore{TimeType, DateType};
    ASSERT_EQ(normalItems(), programBefore);

    const EntryRestore done = desk().restoreEntry(desk().history().GetList(1).value, false);
    ASSERT_TRUE(done.result.status.ok()) << done.result.status.detail.toStdString();
    EXPECT_EQ(normalItems(), QList<int>{TimeType});
    const QStringList keysRestored = scheduleAndBrightnessKeys();
    EXPECT_NE(keysRestored, keysBefore);

    desk().undo();
    EXPECT_EQ(normalItems(), programBefore);
    EXPECT_EQ(scheduleAndBrightnessKeys(), keysBefore);
    desk().redo();
    EXPECT_EQ(normalItems(), QList<int>{TimeType});
    EXPECT_EQ(scheduleAndBrightnessKeys(), keysRestored);
}

} // namespace
