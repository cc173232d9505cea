// A text for the running desktop program, as another program on the same
// machine would send it ("ProgramShow", "CurrenShow0", "HistoryShow").
#include "cli/Cli.h"
#include "settings/DataFolder.h"
#include "shell/SingleInstance.h"

namespace cross::cli {
namespace {

const Register message(
    {{"message"},
     "TEXT",
     "Send a text to the desktop program running on this data folder.",
     {},
     [](Context& c) {
         const QString name = SingleInstance::serverName(DataFolder::root());
         if (!SingleInstance::sendText(name, c.args.positional[0]))
             return c.fail(
                 QStringLiteral("no desktop program is running on %1").arg(DataFolder::root()));
         return int(ExitOk);
     },
     false,
     {1, 1},
     QStringLiteral("The program reads \"ProgramShow\", \"CurrenShow\" followed by 0 or 1, and "
                    "\"HistoryShow\" (the history window); other texts are ignored.")});

} // namespace
} // namespace cross::cli
