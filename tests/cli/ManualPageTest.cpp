// crossctl's manual page is made from its --help texts: every line that
// `crossctl COMMAND --help` prints is in the page, for every command.
#include "support/TempDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using crosstest::runCrossctl;

namespace {

// The text a reader of the page sees: requests dropped, fonts and escapes
// undone, lines joined, runs of blanks made one.
QString readable(const QString& roff) {
    QStringList lines;
    for (const QString& line : roff.split('\n'))
        if (!line.startsWith('.'))
            lines << line;
    QString text = lines.join(' ');
    text.remove(QRegularExpression(R"(\\f[BIRP])")).remove(QStringLiteral("\\&"));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-")).replace(QStringLiteral("\\e"), "\\");
    return text.simplified();
}

// The commands `crossctl --help` lists.
QStringList commandsOf(const QString& overview) {
    QStringList commands;
    const QStringList lines = overview.split('\n');
    const qsizetype from = lines.indexOf(QStringLiteral("Commands:"));
    for (qsizetype i = from + 1; i >= 1 && i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("      ")))
            continue;
        // The words up to the first argument, option or placeholder.
        QStringList words;
        for (const QString& w : line.trimmed().split(' '))
            if (w.isEmpty() || !w[0].isLower())
                break;
            else
                words << w;
        commands << words.join(' ');
    }
    return commands;
}

TEST(ManualPage, HoldsEveryLineOfEveryCommandsHelp) {
    const auto page = runCrossctl({"--help-man"});
    ASSERT_EQ(page.exitCode, 0) << page.err.toStdString();
    EXPECT_TRUE(page.out.startsWith(".TH CROSSCTL 1 "));
    const QString text = readable(page.out);

    const auto overview = runCrossctl({"--help"});
    const QStringList commands = commandsOf(overview.out);
    ASSERT_GT(commands.size(), 30);
    // The overview's own lines (what crossctl is, the global options, the
    // exit status) too; the commands are checked one by one below.
    for (const QString& paragraph : overview.out.split("\n\n")) {
        if (paragraph.startsWith("usage:") || paragraph.startsWith("Commands:"))
            continue;
        for (const QString& line : paragraph.split('\n')) {
            if (!line.endsWith(':')) {
                EXPECT_TRUE(text.contains(line.simplified())) << line.toStdString();
            }
        }
    }
    for (const QString& command : commands) {
        const auto help = runCrossctl(command.split(' ') + QStringList{"--help"});
        ASSERT_EQ(help.exitCode, 0) << command.toStdString();
        for (QString line : help.out.split('\n')) {
            line = line.simplified().remove(QRegularExpression("^usage: "));
            if (line.isEmpty() || line == QLatin1String("Options:"))
                continue;
            EXPECT_TRUE(text.contains(line))
                << "crossctl " << command.toStdString() << " --help: " << line.toStdString();
        }
    }
}

} // namespace
