// How crossctl reads its command line: every wrong word is named, nothing
// runs on a usage error.
#include "support/TempDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

// Every case must exit 2 with its message on stderr; notSays checks that the message names the
// wrong word and not other words of the line.
TEST(CrossctlCommandLine, UsageErrorsNameTheWrongWordOnly) {
    TempDataFolder dir;
    const QString fresh = dir.path("not-yet");
    struct Case {
        QStringList args;
        QString says;
        QString notSays; // e.g. the rest of the command line
    };
    // An empty DIR, a missing one and "--data-dir=" with nothing after it are one and the same
    // error; with "--data-dir" last, nothing may be called unknown.
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir needs DIR", ""},
        {{"--data-dir"}, "--data-dir needs DIR", "unknown"},
        {{"--data-dir=", "version"}, "--data-dir needs DIR", ""},
        {{"--data-dir", fresh, "--trace-all", "version"}, "unknown global option --trace-all", ""},
        {{"--data-dir", fresh, "animations", "--help"},
         "missing sub-command after \"animations\"; one of: generate",
         ""},
        {{"--data-dir", fresh, "special", "shwo", "--now", "x"},
         "unknown sub-command \"shwo\" of \"special\"; one of: show",
         "--now"},
        {{"--data-dir", fresh, "nosuch", "thing"}, "unknown command \"nosuch\"", "thing"},
        {{"--data-dir", fresh, "hours", "show", "extra"}, "unexpected argument \"extra\"", ""},
        {{"--data-dir", fresh, "hours", "shwo"},
         "unexpected argument \"shwo\"; sub-commands of \"hours\": nonstop, set, show, switchoff",
         ""},
        {{"--data-dir", fresh, "settings", "get", "system"}, "missing argument", ""},
        {{"--data-dir", fresh, "brightness", "show", "--duty=1"}, "--duty takes no value", ""},
        {{"--data-dir", fresh, "calibrate", "--", "-10", "--port", "P"},
         "unexpected arguments \"--port\" \"P\" (after \"--\" every word is an argument",
         ""},
    };
    // Each case gets the same not-yet-created folder, so the check after the loop proves that no
    // case touched it.
    for (const Case& c : cases) {
        const auto r = runCrossctl(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_TRUE(r.err.contains(c.says)) << what << "\n" << r.err.toStdString();
        if (!c.notSays.isEmpty()) {
            EXPECT_FALSE(r.err.contains(c.notSays)) << what << "\n" << r.err.toStdString();
        }
    }
    // Nothing ran: not even the data folder was created.
    EXPECT_FALSE(QDir(fresh).exists());

    // A negative number needs no "--".
    const auto negative = runCrossctl({"--data-dir", fresh, "calibrate", "-5", "--port",
                                       "/dev/no-such", "--serial", "LD010-0006"});
    // Exit 1, not 2: "-5" was taken as the argument and the run then failed on the port, whose
    // path the message names.
    EXPECT_EQ(negative.exitCode, 1) << negative.err.toStdString();
    EXPECT_TRUE(negative.err.contains("/dev/no-such"));
}

// A folder or file that cannot be written is the operation failing (exit 1
// with the reason), never a usage error.
TEST(CrossctlCommandLine, FileSystemFailuresAreFailuresNotUsageErrors) {
    // The first build fails only on the "bitmaps" file; the other two write under "blocker", which
    // is a plain file.
    TempDataFolder dir;
    dir.write("p.json", R"({"items": [{"type": "text", "text": "Hello"}]})");
    dir.write("blocker", "a file where a folder is expected");
    // A file in place of the text bitmaps' folder stops the writer, even for
    // root.
    dir.write("bitmaps", "a file where the bitmaps' folder is expected");
    const QStringList d{"--data-dir", dir.path()};
    const QStringList cases[] = {
        {"program", "build", dir.path("p.json"), dir.path("out.db")},
        {"program", "build", dir.path("p.json"), dir.path("blocker/out.db")},
        {"render", "--text", "Hi", "--out", dir.path("blocker/t.bmp")},
    };
    // Each failure needs exit 1, a non-empty reason and no usage text.
    for (const QStringList& args : cases) {
        const auto r = runCrossctl(d + args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("usage:")) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// The help must quote every key of the program JSON and show the form of a time window.
TEST(CrossctlCommandLine, ProgramBuildHelpDescribesEveryKey) {
    TempDataFolder dir;
    const auto r = runCrossctl({"--data-dir", dir.path(), "program", "build", "--help"});
    ASSERT_EQ(r.exitCode, 0);
    for (const char* key :
         {"type",       "number", "text",       "size",    "bold",   "italic", "underline",
          "lines",      "effect", "speed",      "pause",   "static", "cross",  "inverse",
          "white_text", "colour", "size_class", "enabled", "window", "nonstop"})
        EXPECT_TRUE(r.out.contains(QString("\"%1\"").arg(key))) << key;
    EXPECT_TRUE(r.out.contains(R"({"from": "YYYY-MM-DD HH:MM", "to": "YYYY-MM-DD HH:MM"})"));
}
