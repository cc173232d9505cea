#pragma once

#include "cli/Cli.h"

namespace cross::cli {

// The manual page crossctl(1) in roff, made from the texts of `--help`: the
// overview, the global options and, for every command, its usage, summary,
// options and further help. The build writes it with `crossctl --help-man`,
// so the page and the program cannot disagree.
QString manualPage(const QList<Command>& commands, const QString& version);

// A text as roff: backslashes and hyphens escaped, and a line that would
// read as a request (leading "." or "'") kept as text.
QString roffEscaped(const QString& text);

} // namespace cross::cli
