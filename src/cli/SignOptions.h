#pragma once

#include "cli/Cli.h"
#include "link/PortSelection.h"

#include <QStringList>
#include <optional>

namespace cross::cli {

// The options of the commands that talk to signs. Inline, so the commands'
// registrations in other files see them initialised.
inline const OptionSpec kPortOption{"port", "DEVICE",
                                    "serial device of the transmitter (default: "
                                    "system/commdevice of the settings, else the FTDI adapter "
                                    "found, else commport)"};
inline const OptionSpec kSerialOption{"serial", "S",
                                      "display serial, repeatable (default: every known display)"};

// The port: --port, else a device path of the settings (both manual mode),
// else the settings' port number, found by discovery unless manual.
PortSelection PortFromOptions(const Context& c);

// The displays addressed: each --serial, else every known display (files
// with a malformed name are skipped with a note). nullopt, with the exit
// code set, for a malformed --serial or when there is no display at all.
std::optional<QStringList> DisplaysFromOptions(Context& c, int* exitCode);

} // namespace cross::cli
