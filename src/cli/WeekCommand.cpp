// The week at a glance: the seven days from a date as the stored settings
// and programs put them on the sign, as text and, on request, as a picture.
#include "cli/Cli.h"
#include "programs/ProgramWeek.h"
#include "schedules/WeekPainter.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"

namespace cross::cli {
namespace {

// The first day defaults to today; --from has to parse as an ISO date such as 2025-03-03, and
// anything else is a usage error.
int weekCommand(Context& c) {
    QDate from = QDate::currentDate();
    if (c.args.has(QStringLiteral("from"))) {
        from = QDate::fromString(c.args.value(QStringLiteral("from")), Qt::ISODate);
        if (!from.isValid())
            return c.usage(QStringLiteral("--from must be a date like 2025-03-03"));
    }
    // The language is loaded before CurrentWeekTexts is read below, so the captions come in the
    // user's language.
    loadUserLanguage();
    const StoredWeek stored =
        LoadStoredWeek(QDateTime::currentDateTime(), c.args.value(QStringLiteral("normal")),
                       c.args.value(QStringLiteral("duty")));
    // Errors from reading the settings or the programs are reported, but the week is still built
    // from whatever was loaded; they only change the exit code at the end.
    for (const QString& error : stored.errors)
        c.err << "crossctl week: " << terminalSafe(error) << "\n";
    const WeekPlan plan = BuildWeekPlan(stored.sources, from);
    const WeekTexts texts = CurrentWeekTexts();
    // Captions and file names come from files: each line is made safe alone.
    QStringList lines = WeekPlanText(plan, texts).split(QLatin1Char('\n'));
    // The text ends with a line break, so splitting it leaves an empty last element, which would
    // otherwise print as a blank line.
    lines.removeLast(); // after the last line break
    for (const QString& line : lines)
        c.out << terminalSafe(line) << "\n";
    // The file name of each program is shown only when one was loaded for it.
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty})
        if (!stored.files[int(kind)].isEmpty())
            c.out << "(" << texts.programs[size_t(kind)] << ": "
                  << terminalSafe(stored.files[int(kind)]) << ")\n";
    QString error;
    // The PNG is written first; after a PNG error the PDF is not attempted, and the first error
    // fails the command.
    if (c.args.has(QStringLiteral("png")))
        error = WriteWeekPng(plan, texts, c.args.value(QStringLiteral("png")));
    if (error.isEmpty() && c.args.has(QStringLiteral("pdf")))
        error = WriteWeekPdf(plan, texts, c.args.value(QStringLiteral("pdf")));
    if (!error.isEmpty())
        return c.fail(error);
    // Even after a full printout, a settings or program error makes the exit code ExitFailed.
    return stored.errors.isEmpty() ? int(ExitOk) : int(ExitFailed);
}

const Register
    week({{"week"},
          "[--from DATE] [--png FILE] [--pdf FILE] [--normal PROGRAM.db] [--duty PROGRAM.db]",
          "Print the seven days from DATE (default today) as the sign will live them: opening "
          "periods and Non-Stop days, the nightly switch-off, the duty periods, each item's date "
          "window, and what to check.",
          {{"from", "DATE", "the first day, as 2025-03-03"},
           {"png", "FILE", "also draw the week into a PNG picture"},
           {"pdf", "FILE", "also draw the week on a landscape A4 page"},
           {"normal", "PROGRAM.db", "the normal program (default: the newest file in \"Data1\")"},
           {"duty", "PROGRAM.db", "the duty program (default: the newest file in \"Data2\")"}},
          weekCommand,
          true,
          {0, 0},
          "Shows only what the settings file and the programs hold: the data a send puts on the "
          "sign. To check: a duty period during opening hours, an item whose date window is over "
          "before the week starts, a switch-off during opening hours. Items switched off in the "
          "program list are left out. Exit 1 when the settings or a program could not be read."});

} // namespace
} // namespace cross::cli
