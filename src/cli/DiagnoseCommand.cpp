// The diagnostics file a pharmacist sends to support.
#include "cli/Cli.h"
#include "shell/Diagnostics.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cross::cli {
namespace {

int diagnose(Context& c) {
    loadUserLanguage();
    const QString out = c.args.value(QStringLiteral("out"));
    if (out.isEmpty())
        return c.usage(QStringLiteral("--out FILE.zip is required"));
    // The path as the user gave it, from the folder the command runs in.
    const QString path = QFileInfo(out).absoluteFilePath();
    // This process sent nothing: the last send's log and bytes are the ones
    // the data folder keeps.
    const QString error =
        WriteZip(path, DiagnosticsEntries(QCoreApplication::applicationVersion(), nullptr, {}));
    if (!error.isEmpty())
        return c.fail(error);
    c.out << "wrote " << path << "\n";
    return ExitOk;
}

const Register diagnoseCommand(
    {{"diagnose"},
     "--out FILE.zip",
     "Write one ZIP file for support: the versions, the settings file, the known displays, "
     "the last 20 sends with what each display received, and the log and bytes of the last "
     "send.",
     {{"out", "FILE.zip", "the file to write (replaced whole, or left as it was)"}},
     diagnose,
     false,
     {0, 0},
     "Exit 1 when the file could not be written."});

} // namespace
} // namespace cross::cli
