// Frame, CRC and checksum commands: the codec from the shell.
#include "cli/Cli.h"
#include "link/FrameCodec.h"

#include <QStringEncoder>

namespace cross::cli {
namespace {

// Reads the serial, the command byte and an optional payload from the positional arguments. The
// registered arity of 2 to 3 makes the parser refuse other counts before this runs, so
// positional[0] and [1] always exist here. Each parse failure is a usage error (exit 2), and
// nothing is printed on the output stream.
int frameCommand(Context& c, bool service) {
    QString error;
    const auto serial = parseSerial(c.args.positional[0], &error);
    if (!serial)
        return c.usage(error);
    const auto cmd = parseHexByte(c.args.positional[1], &error);
    if (!cmd)
        return c.usage(error);
    QByteArray payload;
    // A payload is parsed only when a third argument is given; with two arguments the frame is
    // built with an empty payload.
    if (c.args.positional.size() == 3) {
        const auto p = parseHex(c.args.positional[2], &error);
        if (!p)
            return c.usage(error);
        payload = *p;
    }
    // Both registrations share this function, and `service` alone chooses which builder frames the
    // same serial, command and payload.
    const QByteArray frame = service ? BuildServiceFrame(*serial, *cmd, payload)
                                     : BuildCommandFrame(*serial, *cmd, payload);
    c.out << toHex(frame) << "\n";
    return ExitOk;
}

// The seventh field is the arity: 2 or 3 positional arguments.
const Register frameService({{"frame", "service"},
                             "SERIAL CMD [PAYLOAD]",
                             "Print a service frame (flags, escaping, CRC) in hex.",
                             {},
                             [](Context& c) { return frameCommand(c, true); },
                             false,
                             {2, 3}});

const Register frameCommandReg({{"frame", "command"},
                                "SERIAL CMD [PAYLOAD]",
                                "Print a command frame (FF 00, serial, command, payload) in hex.",
                                {},
                                [](Context& c) { return frameCommand(c, false); },
                                false,
                                {2, 3}});

// Takes one or more positional arguments, which may be the hex split over several shell words.
const Register
    crc16({{"crc16"},
           "HEX",
           "Print the CRC-16 (polynomial 0x1021, start 0) of the bytes.",
           {},
           [](Context& c) {
               QString error;
               // The words are joined with no separator, so `crc16 12 34` reads the same bytes as
               // `crc16 1234`.
               const auto bytes = parseHex(c.args.positional.join(QString()), &error);
               if (!bytes)
                   return c.usage(error);
               // Fills the value to 4 hex digits with zeros, then upper-cases it: 0x1A2 prints as
               // "01A2".
               c.out << QStringLiteral("%1").arg(Crc16Of(*bytes), 4, 16, QLatin1Char('0')).toUpper()
                     << "\n";
               // Returns an int, not the enum, so that both return statements of the lambda deduce
               // the same type as c.usage().
               return int(ExitOk);
           },
           false,
           {1, kUnbounded}});

// Arity 0 to unbounded, because --text needs no positional argument.
const Register bytesum({{"bytesum"},
                        "[HEX] [--text TEXT]",
                        "Print the additive checksum (sum of bytes modulo 256) as one hex byte.",
                        {{"text", "TEXT", "sum the bytes of this text (Latin-1)"}},
                        [](Context& c) {
                            QByteArray bytes;
                            if (c.args.has(QStringLiteral("text"))) {
                                // Hex arguments and --text cannot be mixed.
                                if (!c.args.positional.isEmpty())
                                    return c.usage(QStringLiteral("give either HEX or --text"));
                                const QString text = c.args.value(QStringLiteral("text"));
                                // A character above U+00FF makes the encoder report an error, and
                                // the command then refuses the text.
                                QStringEncoder latin1(QStringEncoder::Latin1);
                                bytes = latin1.encode(text);
                                if (latin1.hasError())
                                    return c.usage(QStringLiteral("--text \"%1\" is not Latin-1 "
                                                                  "text; give its bytes in hex")
                                                       .arg(text));
                            } else {
                                QString error;
                                const auto b = parseHex(c.args.positional.join(QString()), &error);
                                if (!b)
                                    return c.usage(error);
                                bytes = *b;
                            }
                            // Puts the sum in a one-byte array so toHex prints it as two
                            // upper-case digits. For example, 0xF0 + 0x20 = 0x110 prints as "10".
                            c.out << toHex(QByteArray(1, char(ByteSum(bytes)))) << "\n";
                            return int(ExitOk);
                        },
                        false,
                        {0, kUnbounded}});

} // namespace
} // namespace cross::cli
