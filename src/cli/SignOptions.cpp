#include "cli/SignOptions.h"

#include "link/KnownDisplays.h"
#include "settings/DataFolder.h"

namespace cross::cli {

PortSelection PortFromOptions(const Context& c) {
    PortSelection sel = PortSelection::fromSettings();
    if (c.args.has(QStringLiteral("port"))) {
        sel.manualMode = true;
        sel.manualDevice = c.args.value(QStringLiteral("port"));
    } else if (!sel.manualDevice.isEmpty()) {
        sel.manualMode = true; // a configured device path means a manual setup
    }
    return sel;
}

std::optional<QStringList> DisplaysFromOptions(Context& c, int* exitCode) {
    QStringList serials;
    const QStringList given = c.args.all(QStringLiteral("serial"));
    for (const QString& s : given) {
        QString error;
        if (!parseSerial(s, &error)) {
            *exitCode = c.usage(error);
            return std::nullopt;
        }
        serials << s;
    }
    if (given.isEmpty()) {
        for (const QString& s : ListKnownDisplays()) {
            QString error;
            if (parseSerial(s, &error))
                serials << s;
            else
                c.err << "crossctl: skipping the known display file " << s << ".ini: " << error
                      << "\n";
        }
    }
    if (serials.isEmpty()) {
        *exitCode = c.fail(QStringLiteral("no display to address: give --serial or add a display "
                                          "file to %1")
                               .arg(DataFolder::path(QStringLiteral("Regedit"))));
        return std::nullopt;
    }
    return serials;
}

} // namespace cross::cli
