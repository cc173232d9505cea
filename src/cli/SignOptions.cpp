/*
 * Turns the shared command-line options of the sign commands into a port selection and a list of
 * display serials. PortFromOptions starts from the stored settings and lets --port override them.
 * DisplaysFromOptions takes each --serial, or falls back to the known display files when none is
 * given. On failure it reports through the context's usage or fail and hands the resulting code
 * back through the exitCode out-parameter.
 */
#include "cli/SignOptions.h"

#include "link/KnownDisplays.h"

namespace cross::cli {

PortSelection PortFromOptions(const Context& c) {
    // The settings come first, so a --port given here replaces any stored device and always forces
    // manual mode.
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
        // One malformed --serial rejects the whole list as a usage error, including the serials
        // already accepted.
        if (!parseSerial(s, &error)) {
            *exitCode = c.usage(error);
            return std::nullopt;
        }
        serials << s;
    }
    // The known display files are read only when no --serial was given; an unusable file is noted
    // on stderr and skipped rather than ending the command.
    if (given.isEmpty()) {
        for (const KnownDisplay& d : RebuildKnownDisplays()) {
            if (d.usable)
                serials << d.serial;
            else
                c.err << commandName(c.command) << ": skipping the known display file " << d.serial
                      << ".ini: " << d.problem() << "\n";
        }
    }
    // Reached when every known file was unusable or none exists; this is a failure rather than a
    // usage error.
    if (serials.isEmpty()) {
        *exitCode = c.fail(QStringLiteral("no display to address: give --serial or add a display "
                                          "file to %1 (crossctl displays add)")
                               .arg(KnownDisplaysFolder()));
        return std::nullopt;
    }
    return serials;
}

} // namespace cross::cli
