// Read-modify-writes of one settings file from several threads and
// processes at once: none is lost, a stuck lock gives a clear refusal.
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace cross;
using crosstest::TempDataFolder;

// Four threads each run ten read-increment-write rounds on one counter. If two rounds ever read
// the same value before either one wrote, the final count would fall short of 4 × 10 = 40, so an
// exact 40 shows that the updates ran one after another.
TEST(IniLock, ConcurrentThreadsLoseNoIncrement) {
    TempDataFolder dir;
    const QString path = dir.path("shared.ini");
    constexpr int kThreads = 4;
    constexpr int kRounds = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // The counter is read from the document that updateIniFile passes to the callback,
                // so the read and the write belong to the same update.
                const IniUpdate r = updateIniFile(path, [&](IniDocument& doc) {
                    doc.writeInteger("count", "n", doc.readInteger("count", "n", 0) + 1);
                    // Each thread owns one key in section "last", so the section must end with
                    // exactly kThreads keys. An update that wrote back an older copy of the file
                    // would drop another thread's key.
                    doc.writeInteger("last", QString::number(t), i);
                });
                // ASSERT_TRUE inside the lambda only returns from the lambda, so a refused update
                // ends that thread's remaining rounds while the failure is still reported together
                // with the reason text from r.error.
                ASSERT_TRUE(r.ok) << r.error.toStdString();
            }
        });
    // Every thread must be joined before the file is loaded. A joinable std::thread that is
    // destroyed terminates the program.
    for (std::thread& t : threads)
        t.join();
    const IniDocument doc = IniDocument::load(path);
    EXPECT_EQ(doc.readInteger("count", "n", 0), kThreads * kRounds);
    EXPECT_EQ(doc.keys("last").size(), kThreads);
}

// Ten separate crossctl processes run at once, each setting key%1 = %1 in section "script".
// Threads of one process are not enough to prove the locking, so every key i must read back as i.
TEST(IniLock, ConcurrentCrossctlProcessesKeepEveryKey) {
    TempDataFolder dir;
    constexpr int kWriters = 10;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(CROSSCTL_PATH),
                 {"--data-dir", dir.path(), "settings", "set", "script", QString("key%1").arg(i),
                  QString::number(i)});
        // All processes are started before any of them is awaited, so their runs overlap.
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        // Each process gets at most 30000 ms, so a hang fails the test here instead of blocking
        // it. For a nonzero exit, the process's stderr is printed.
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const IniDocument doc = IniDocument::load(dir.path("tiaoping.ini"));
    for (int i = 0; i < kWriters; ++i)
        EXPECT_EQ(doc.readInteger("script", QString("key%1").arg(i), -1), i) << i;
    EXPECT_EQ(doc.readString("Language", "Language"), "FRANCAIS"); // the rest of the file stays
}

// The test holds the lock file with QLockFile, which relies on updateIniFile locking path +
// ".lock". The update must fail, say why, and leave the file unchanged. Once the lock is released,
// the same update goes through.
TEST(IniLock, AHeldLockRefusesWithAReasonAndWritesNothing) {
    TempDataFolder dir;
    const QString path = dir.path("held.ini");
    dir.write("held.ini", "[a]\nb=1\n");
    QLockFile holder(path + ".lock");
    ASSERT_TRUE(holder.lock());
    const IniUpdate r = updateIniFile(
        path, [](IniDocument& doc) { doc.writeString("a", "b", "2"); }, 50);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("being changed by another program")) << r.error.toStdString();
    // Comparing the raw text catches any rewrite of the file, not only a changed value.
    EXPECT_EQ(dir.read("held.ini"), "[a]\nb=1\n");
    holder.unlock();
    // This call omits the third argument, and it succeeds as soon as the lock is free.
    EXPECT_TRUE(updateIniFile(path, [](IniDocument& doc) { doc.writeString("a", "b", "2"); }).ok);
    EXPECT_EQ(dir.read("held.ini"), "[a]\nb=2\n");
}

// An empty problem means the entry must be accepted. Otherwise the reason returned must contain
// that text. The accepted Caption case shows that "=" and brackets are allowed in a value. The
// "cr\r" case shows that a bare carriage return also counts as a line break.
TEST(IniLock, EntriesThatWouldNotReadBackAreRefused) {
    struct Case {
        QString section, key, value;
        QString problem; // part of the reason; empty: accepted
    };
    const Case cases[] = {
        {"system", "HardSN", "LD010-0006", ""},
        {"system", "Caption", "Pharmacie = centre [1]", ""},
        {"", "key", "v", "section name is empty"},
        {"system", "", "v", "key name is empty"},
        {"a]b", "key", "v", "\"]\""},
        {"system", "a=b", "v", "\"=\""},
        {"system", "key", "line\nbreak", "line break"},
        {"system", "key", "cr\r", "line break"},
        {"sys\ntem", "key", "v", "line break"},
        {" system", "key", "v", "blanks"},
        {"system", ";key", "v", "begin with"},
    };
    for (const Case& c : cases) {
        // iniEntryProblem returns an empty string for an accepted entry; otherwise it returns the
        // reason.
        const QString problem = iniEntryProblem(c.section, c.key, c.value);
        if (c.problem.isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.problem))
                << c.section.toStdString() << "/" << c.key.toStdString() << ": "
                << problem.toStdString();
    }
}
