#include "cli/Cli.h"

#include "link/Serial.h"

namespace cross::cli {

QString Args::value(const QString& name, const QString& def) const {
    const QStringList v = all(name);
    return v.isEmpty() ? def : v.last();
}

QStringList Args::all(const QString& name) const {
    QStringList v = values.values(name);
    std::reverse(v.begin(), v.end()); // QMultiHash returns the newest first
    return v;
}

int Context::usage(const QString& reason) {
    err << "crossctl " << command.words.join(QLatin1Char(' ')) << ": " << reason << "\n";
    err << "usage: crossctl " << command.words.join(QLatin1Char(' ')) << ' ' << command.arguments
        << "\n";
    err.flush();
    return ExitUsage;
}

int Context::fail(const QString& reason) {
    err << "crossctl " << command.words.join(QLatin1Char(' ')) << ": " << reason << "\n";
    err.flush();
    return ExitFailed;
}

namespace {
QList<Command>& registry() {
    static QList<Command> commands;
    return commands;
}
} // namespace

void Registry::add(Command command) {
    registry().append(std::move(command));
}

const QList<Command>& Registry::all() {
    return registry();
}

std::optional<QByteArray> parseHex(const QString& text, QString* error) {
    QString digits;
    for (const QChar c : text)
        if (!c.isSpace())
            digits += c;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && digits.size() > 2 &&
        digits.size() % 2 == 0)
        digits = digits.mid(2);
    if (digits.size() % 2 != 0) {
        *error = QStringLiteral("odd number of hex digits in \"%1\"").arg(text);
        return std::nullopt;
    }
    for (const QChar c : digits) {
        if (!isxdigit(c.toLatin1()) || c.unicode() > 127) {
            *error = QStringLiteral("\"%1\" is not a hex digit").arg(c);
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QString toHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::optional<uint8_t> parseHexByte(const QString& text, QString* error) {
    const auto bytes = parseHex(text, error);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() != 1) {
        *error = QStringLiteral("\"%1\" is not one hex byte").arg(text);
        return std::nullopt;
    }
    return uint8_t(bytes->at(0));
}

std::optional<QByteArray> parseSerial(const QString& text, QString* error) {
    if (!isValidSerial(text)) {
        *error = QStringLiteral("\"%1\" is not a display serial (10 ASCII characters, such as "
                                "LD010-0006)")
                     .arg(text);
        return std::nullopt;
    }
    return text.toLatin1();
}

} // namespace cross::cli
