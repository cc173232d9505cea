// What crossctl offers the shells' completion scripts for the word being
// typed (`crossctl --complete INDEX WORD...`).
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using crosstest::runCrossctl;

namespace {

TEST(Completion, OffersCommandsOptionsChoicesAndKnownSerials) {
    crosstest::TempDataFolder data;
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/GB310-0001.ini", "");
    data.write("Regedit/not-a-serial.ini", "");
    const QString dir = data.path();
    struct Case {
        QStringList words; // the last one is being typed
        QString kind;
        QStringList offered;
        bool among = false; // `offered` are some of the words, not all
    };
    const Case cases[] = {
        {{""}, "words", {"animations", "clock", "displays", "send", "simulate"}, true},
        {{"--"}, "words", {"--data-dir", "--trace", "--help"}},
        {{"--data-dir", ""}, "folders", {}},
        {{"displays", ""}, "words", {"add", "list", "remove"}},
        {{"displays", "remove", ""}, "words", {"GB310-0001", "LD010-0006"}},
        {{"hours", ""}, "words", {"nonstop", "set", "show", "switchoff"}},
        {{"hours", "--d"}, "words", {"--duty", "--port", "--help"}, true},
        {{"clock", "--serial", ""}, "words", {"GB310-0001", "LD010-0006"}},
        {{"clock", "--port", ""}, "files", {}},
        {{"clock", "--serial", "LD010-0006", "--at", ""}, "words", {}},
        {{"program", "build", ""}, "files", {}},
        {{"program", "build", "a.json", "b.db", "--family", ""}, "words", {"FP", "GB", "HD", "BC"}},
        {{"program", "build", "a.json", "b.db", ""}, "words", {}}, // no third argument
        {{"outline", ""}, "words", {"0", "1"}},
        {{"calibrate", "--", ""}, "words", {}},
        {{"nosuch", ""}, "words", {}},
    };
    for (const Case& c : cases) {
        const QStringList words = QStringList{"--data-dir", dir} + c.words;
        const auto r =
            runCrossctl(QStringList{"--complete", QString::number(words.size() - 1)} + words);
        const std::string what = c.words.join(' ').toStdString() + "\n" + r.out.toStdString();
        EXPECT_EQ(r.exitCode, 0) << what;
        QStringList lines = r.out.split('\n');
        ASSERT_EQ(lines.takeLast(), "") << what; // every line ends
        EXPECT_EQ(lines.takeFirst(), c.kind) << what;
        for (const QString& w : c.offered)
            EXPECT_TRUE(lines.contains(w)) << what;
        if (!c.among) {
            EXPECT_EQ(lines, c.offered) << what;
        }
    }
    // An index past the words completes a new word.
    EXPECT_EQ(runCrossctl({"--complete", "7", "displays"}).out, "words\nadd\nlist\nremove\n");
    // A malformed index is a usage error.
    EXPECT_EQ(runCrossctl({"--complete", "x"}).exitCode, 2);
}

} // namespace
