/*
 * Turns the registered commands and the help texts into one roff page. manualPage writes the fixed
 * sections in order, then one subsection per command, sorted by its words. commandSection builds
 * each subsection from optionList, which gives one tagged paragraph per option headed by
 * optionHead, and from verbatim for the free-form details. Every text taken from the program
 * passes through roffEscaped. Only kEnvironment and kFiles are inserted as written, so they carry
 * their own roff requests and hand-escaped hyphens.
 */
#include "cli/ManualPage.h"

#include <algorithm>

namespace cross::cli {

namespace {

// Sections of the page that are not in `--help`: where the program finds
// its files and what changes it from outside.
constexpr char kEnvironment[] = R"(.TP
.B CROSSDESK_HOME
The data folder, when \-\-data\-dir is not given.
.TP
.B CROSSDESK_SHARE
A folder searched first for the shared assets ("language", "video", the default
"tiaoping.ini").
.TP
.B QT_LOGGING_RULES
"crossdesk.link.bytes.debug=true" prints the byte trace, as \-\-trace does.
)";

constexpr char kFiles[] = R"(.TP
.I ~/.local/share/crossdesk/
The data folder: the settings file "tiaoping.ini", one file "Regedit/SERIAL.ini"
per known display, programs in "Data1" (normal) and "Data2" (duty), the history.
.TP
.I /usr/share/crossdesk/
The shared assets, and in "systemd" a user service and timer that set the
signs' clock every night.
.TP
.I /usr/lib/udev/rules.d/70\-crossdesk\-transmitter.rules
Gives the user logged in at the computer the transmitter's port, without the
"dialout" group.
)";

// "--name VALUE" of an option, as roff.
QString optionHead(const OptionSpec& o) {
    // The option name is set in bold and the value name in italic, each switched back with \fR.
    // For name "port" with value "DEVICE" this gives \fB\-\-port\fR \fIDEVICE\fR.
    QString head = QStringLiteral("\\fB") + roffEscaped(QStringLiteral("--") + o.name) +
                   QStringLiteral("\\fR");
    if (!o.valueName.isEmpty())
        head += QStringLiteral(" \\fI") + roffEscaped(o.valueName) + QStringLiteral("\\fR");
    return head;
}

QString optionList(const QList<OptionSpec>& options) {
    QString text;
    for (const OptionSpec& o : options)
        text += QStringLiteral(".TP\n") + optionHead(o) + QLatin1Char('\n') + roffEscaped(o.help) +
                QLatin1Char('\n');
    return text;
}

// Text laid out by hand (tables, examples) stays as it is written.
QString verbatim(const QString& text) {
    // No-fill mode keeps line breaks and indentation. A blank or whitespace-only line becomes .sp,
    // and a trailing newline in the text adds a final .sp.
    QString out = QStringLiteral(".PP\n.nf\n");
    for (const QString& line : text.split(QLatin1Char('\n')))
        out += line.trimmed().isEmpty() ? QStringLiteral(".sp\n")
                                        : roffEscaped(line) + QLatin1Char('\n');
    return out + QStringLiteral(".fi\n");
}

QString commandSection(const Command& c) {
    // The heading joins the command's words with spaces, so {"program", "show"} becomes .SS
    // "program show".
    QString text = QStringLiteral(".SS \"%1\"\n").arg(roffEscaped(c.words.join(QLatin1Char(' '))));
    text += QStringLiteral("\\fB%1\\fR %2\n.PP\n%3\n")
                .arg(roffEscaped(commandName(c)), roffEscaped(c.arguments), roffEscaped(c.summary));
    text += optionList(c.options);
    if (!c.details.isEmpty())
        text += verbatim(c.details);
    return text;
}

} // namespace

QString roffEscaped(const QString& text) {
    QString out;
    // About one escape per eight characters is reserved up front; needing more only makes the
    // string grow.
    out.reserve(text.size() + text.size() / 8);
    bool lineStart = true;
    for (const QChar ch : text) {
        // Only the first character of the text, or of a line after a newline, gets \& before a dot
        // or quote: ".TP" becomes "\&.TP", while "a.b" is unchanged. A backslash becomes \e and a
        // hyphen \-, so "a-b\c" turns into "a\-b\ec".
        if (lineStart && (ch == QLatin1Char('.') || ch == QLatin1Char('\'')))
            out += QStringLiteral("\\&");
        if (ch == QLatin1Char('\\'))
            out += QStringLiteral("\\e");
        else if (ch == QLatin1Char('-'))
            out += QStringLiteral("\\-");
        else
            out += ch;
        lineStart = ch == QLatin1Char('\n');
    }
    return out;
}

QString manualPage(const QList<Command>& commands, const QString& version) {
    // The .TH request leaves its date field empty and puts the escaped version in its fourth
    // field.
    QString page = QStringLiteral(".TH CROSSCTL 1 \"\" \"CrossDesk %1\" \"CrossDesk\"\n")
                       .arg(roffEscaped(version));
    page += QStringLiteral(".SH NAME\ncrossctl \\- configure, test and simulate LED pharmacy "
                           "signs from the command line\n");
    page += QStringLiteral(".SH SYNOPSIS\n\\fBcrossctl\\fR [\\fIGLOBAL OPTIONS\\fR] "
                           "\\fICOMMAND\\fR [\\fIARGS\\fR] [\\fIOPTIONS\\fR]\n");
    page += QStringLiteral(".SH DESCRIPTION\n") + roffEscaped(QLatin1String(kAboutText)) +
            QStringLiteral("\n.PP\nEvery command has \\fB\\-\\-help\\fR; "
                           "\\fBcrossctl \\-\\-help\\fR lists the commands.\n");
    page += QStringLiteral(".SH GLOBAL OPTIONS\n") + optionList(globalOptions());
    page += QStringLiteral(".SH COMMANDS\n");
    QList<Command> sorted = commands;
    // Commands are ordered by their word lists compared element by element, so "program build"
    // comes before "program show" whatever order they are passed in.
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.words < b.words; });
    for (const Command& c : sorted)
        page += commandSection(c);
    page += QStringLiteral(".SH EXIT STATUS\n") + roffEscaped(QLatin1String(kExitStatusText)) +
            QLatin1Char('\n');
    page += QStringLiteral(".SH ENVIRONMENT\n") + QLatin1String(kEnvironment);
    page += QStringLiteral(".SH FILES\n") + QLatin1String(kFiles);
    page += QStringLiteral(".SH SEE ALSO\n.BR crossdesk (1)\n");
    return page;
}

} // namespace cross::cli
