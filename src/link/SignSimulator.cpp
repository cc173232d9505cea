/*
 * Emulates the sign at the far end of a serial line. Bytes arrive either from a pseudo-terminal
 * read on a worker thread or through take() on an in-process line, and Parser cuts them into
 * service frames, wrapped command frames, schedule records and program records. For each frame the
 * parser logs a JSON entry, to the optional log file and to the list frames() returns, and queues
 * an answer unless a fault or a missing trailer rules it out; feed() then sends that answer. The
 * silent and wrong counters are atomics; the refusal counts and the frame list sit behind m_mutex.
 * start() must succeed before the worker thread reads anything, and stop() joins that thread
 * before closing the descriptors.
 */
#include "link/SignSimulator.h"

#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/LinkLog.h"
#include "link/ProgramRecord.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace cross {

namespace {

// Payload lengths of the wrapped commands the sign answers with one byte.
struct WrappedCommand {
    // The command byte found at offset 12 of a frame that starts with FF 00.
    uint8_t command;
    // Payload bytes after the 13-byte header; wrappedFrame waits for exactly this many before the
    // trailer, for example 13 for the clock.
    int payload;
    const char* name;
};

// Commands here are framed by their fixed payload length and those in kScheduleCommands by the
// trailer. Any other command byte goes to ParseProgramRecord.
constexpr WrappedCommand kWrappedCommands[] = {
    {cmd::Sync, 11, "sync"},
    {cmd::Style, 2, "style"},
    {cmd::Clock, 13, "clock"},
    {cmd::NormalBrightness, 3, "brightness"},
    {cmd::DutyBrightness, 1, "duty brightness"},
    {cmd::Outline, 2, "outline"},
    {cmd::Calibration, 2, "calibration"},
};

// Commands sent as checked schedule records, each followed by the trailer.
struct ScheduleCommand {
    uint8_t command;
    const char* name;
};

constexpr ScheduleCommand kScheduleCommands[] = {
    {cmd::StopTime, "switch-off time"},
    {cmd::StartTime, "switch-on time"},
    {cmd::OpeningHours, "opening hours"},
    {cmd::DutyPeriods, "duty periods"},
};

// 10 bits (start, 8 data, stop) at 9600 baud.
constexpr std::chrono::microseconds kByteTime{1042};
// Copies of the answer byte sent when noise is on, one more than kMaxAckBytes in SignLink.h.
constexpr int kNoiseBytes = 12;

// True only for a strict prefix: the buffer holds the start of the pattern but not all of it, so
// step() waits. An exact or longer match was already taken by startsWith.
bool isPrefixOf(const QByteArray& head, const QByteArray& whole) {
    return head.size() < whole.size() && whole.startsWith(head);
}

// An escape byte and its code become the byte that code maps to in kEscapeTable. A code not in the
// table drops both bytes, and an escape byte in the last position is kept as it is.
QByteArray unescape(const QByteArray& escaped) {
    QByteArray out;
    for (int i = 0; i < escaped.size(); ++i) {
        const uint8_t b = uint8_t(escaped.at(i));
        if (b == uint8_t(kEscapeByte) && i + 1 < escaped.size()) {
            const uint8_t code = uint8_t(escaped.at(++i));
            for (const EscapeRule& r : kEscapeTable)
                if (r.code == code)
                    out.append(char(r.byte));
            continue;
        }
        out.append(char(b));
    }
    return out;
}

// Reads n bytes from `at`, most significant first; for example, bytes 01 02 give 258. Callers
// check the sizes first, and n stays at most 4 so the value fits.
quint32 bigEndian(const QByteArray& b, int at, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | uint8_t(b.at(at + i));
    return v;
}

} // namespace

// Splits the received byte stream into frames and answers them.
class SignSimulator::Parser {
  public:
    explicit Parser(SignSimulator& sim) : m_sim(sim) { m_clock.start(); }

    // Each pass handles one piece of the buffer. A handler may set m_reply, and that reply goes
    // out right after the handler returns, so a burst of frames gets its answers in order. A step
    // that returns false leaves the rest buffered for the next feed.
    void feed(const QByteArray& bytes) {
        m_buf.append(bytes);
        m_lastByte = m_clock.elapsed();
        while (!m_buf.isEmpty() && step()) {
            // The log line is written before the answer goes out, so whoever
            // reads the log after the answer finds the frame in it.
            if (!m_reply.isEmpty())
                m_sim.send(std::exchange(m_reply, QByteArray()));
        }
    }

    // Drops a frame that stopped arriving halfway.
    void idle() {
        // run() calls this on every poll cycle, at most about 20 ms apart, so a half frame is
        // dropped roughly 500 ms after its last byte.
        if (m_clock.elapsed() - m_lastByte >= kCutFrameDropMs)
            dropCutFrame();
    }

    // lineQuiet() also calls this on the in-process line. Clearing the preamble keeps it out of
    // the next frame's wire field.
    void dropCutFrame() {
        if (m_buf.isEmpty())
            return;
        QJsonObject e;
        e[QStringLiteral("kind")] = QStringLiteral("incomplete");
        e[QStringLiteral("fields")] = QJsonObject{{QStringLiteral("bytes"), HexBytes(m_buf)}};
        e[QStringLiteral("verdict")] = QStringLiteral("dropped %1 bytes").arg(m_buf.size());
        m_sim.logEvent(e);
        m_buf.clear();
        m_preamble.clear();
    }

  private:
    // Consumes one piece of the buffer; false when more bytes are needed.
    bool step() {
        // A recognised start consumes its bytes and returns true. A strict prefix returns false to
        // wait. A byte that starts nothing is dropped alone, so the parser falls back into step at
        // the next recognised start.
        const uint8_t b0 = uint8_t(m_buf.at(0));
        if (b0 == uint8_t(kServiceFlag))
            return serviceFrame();
        if (m_buf.startsWith(kTransferPreamble)) {
            // The preamble is kept so the next wrapped frame can log its full wire bytes.
            m_preamble = kTransferPreamble;
            m_buf.remove(0, kTransferPreamble.size());
            return true;
        }
        if (isPrefixOf(m_buf, kTransferPreamble))
            return false;
        if (m_buf.startsWith(kTransferTrailer)) {
            m_buf.remove(0, kTransferTrailer.size());
            m_preamble.clear();
            return true;
        }
        if (m_buf.startsWith(QByteArrayLiteral("\xFF\x00")))
            return commandFrame();
        // A lone 0xFF may be the start of FF 00, so wait for the next byte.
        if (m_buf.size() == 1 && b0 == 0xFF)
            return false;
        if (m_buf.startsWith(kStartDisplay)) {
            m_buf.remove(0, kStartDisplay.size());
            QJsonObject e;
            e[QStringLiteral("kind")] = QStringLiteral("raw");
            e[QStringLiteral("command")] = QString::fromLatin1(kStartDisplay);
            e[QStringLiteral("verdict")] = QStringLiteral("not answered");
            m_sim.logEvent(e);
            return true;
        }
        if (isPrefixOf(m_buf, kStartDisplay))
            return false;
        m_buf.remove(0, 1); // a byte no frame starts with
        return true;
    }

    QJsonObject entry(const char* kind, const QString& command, const QByteArray& serial,
                      const QByteArray& frame) {
        QJsonObject e;
        e[QStringLiteral("kind")] = QString::fromLatin1(kind);
        e[QStringLiteral("command")] = command;
        e[QStringLiteral("serial")] = QString::fromLatin1(serial);
        e[QStringLiteral("frame")] = HexBytes(frame);
        return e;
    }

    // One-byte answer with the faults applied; returns the verdict.
    QString answer(const QByteArray& serial, uint8_t correct) {
        // Absence is checked first and uses up no counter. A silent fault then consumes one of its
        // count, and a wrong fault sends the complement, so 0xAA becomes 0x55.
        if (m_sim.absent(serial))
            return QStringLiteral("absent: not answered");
        if (m_sim.m_silent.load() > 0) {
            --m_sim.m_silent;
            return QStringLiteral("silent: not answered");
        }
        uint8_t b = correct;
        QString verdict = QStringLiteral("answered ");
        if (m_sim.m_wrong.load() > 0) {
            --m_sim.m_wrong;
            b = uint8_t(correct ^ 0xFF);
            verdict = QStringLiteral("wrong answer ");
        }
        const bool noise = m_sim.m_noise.load();
        // With noise on, the byte is repeated kNoiseBytes times instead of once.
        m_reply = QByteArray(noise ? kNoiseBytes : 1, char(b));
        return verdict + HexByte(b) + (noise ? QStringLiteral(" x%1").arg(kNoiseBytes) : QString());
    }

    bool serviceFrame() {
        // The flag byte delimits a service frame at both ends; with no closing flag yet, the frame
        // is incomplete.
        const int end = int(m_buf.indexOf(char(kServiceFlag), 1));
        if (end < 0)
            return false;
        if (end == 1) { // two flags in a row: the second starts the frame
            m_buf.remove(0, 1);
            return true;
        }
        const QByteArray wire = m_buf.left(end + 1);
        m_buf.remove(0, end + 1);
        // The body excludes both flags and is unescaped before any field is read.
        const QByteArray body = unescape(wire.mid(1, wire.size() - 2));
        QJsonObject e = entry("service", QString(), QByteArray(), wire);
        e[QStringLiteral("frame")] = HexBytes(wire);
        // 16 is the smallest body: 0x01, 10 serial bytes, the command, 2 length bytes and 2 CRC
        // bytes, with no payload.
        if (body.size() < 16 || uint8_t(body.at(0)) != 0x01) {
            e[QStringLiteral("verdict")] = QStringLiteral("malformed: not answered");
            m_sim.logEvent(e);
            return true;
        }
        const QByteArray serial = body.mid(1, 10);
        const uint8_t command = uint8_t(body.at(11));
        const int length = int(bigEndian(body, 12, 2));
        // The payload lies between the 14 header bytes and the CRC. For example, a 22-byte body
        // carries 6 payload bytes, and its length field must say 6.
        const QByteArray payload = body.mid(14, body.size() - 16);
        // The CRC covers every body byte before it and is compared high byte first, as sent.
        const bool crcOk =
            Crc16Of(body.left(body.size() - 2)) == bigEndian(body, body.size() - 2, 2);
        const bool lengthOk = length == payload.size();
        e[QStringLiteral("command")] = HexByte(command);
        e[QStringLiteral("serial")] = QString::fromLatin1(serial);
        QJsonObject f{{QStringLiteral("payloadLength"), int(payload.size())},
                      {QStringLiteral("crcOk"), crcOk},
                      {QStringLiteral("lengthOk"), lengthOk}};
        // A firmware block starts with a 4-byte offset; the remaining bytes are the data.
        if (command == svc::FirmwareBlock && payload.size() >= 4) {
            f[QStringLiteral("offset")] = qint64(bigEndian(payload, 0, 4));
            f[QStringLiteral("size")] = int(payload.size() - 4);
        }
        // Fields are read at offsets 0, 6, 8, 10 and 14, and the data starts at 18; bytes 2 to 5
        // are not logged.
        if (command == svc::AnimationBlock && payload.size() >= 18) {
            f[QStringLiteral("animation")] = qint64(bigEndian(payload, 0, 2));
            f[QStringLiteral("staticFrame")] = qint64(bigEndian(payload, 6, 2));
            f[QStringLiteral("mirrorId")] = qint64(bigEndian(payload, 8, 2));
            f[QStringLiteral("totalSize")] = qint64(bigEndian(payload, 10, 4));
            f[QStringLiteral("offset")] = qint64(bigEndian(payload, 14, 4));
            f[QStringLiteral("size")] = int(payload.size() - 18);
        }
        e[QStringLiteral("fields")] = f;
        e[QStringLiteral("verdict")] = serviceAnswer(serial, command, crcOk && lengthOk);
        m_sim.logEvent(e);
        return true;
    }

    QString serviceAnswer(const QByteArray& serial, uint8_t command, bool good) {
        if (m_sim.absent(serial))
            return QStringLiteral("absent: not answered");
        if (m_sim.m_silent.load() > 0) {
            --m_sim.m_silent;
            return QStringLiteral("silent: not answered");
        }
        bool known = false;
        for (const ServiceCommandRule& r : kServiceCommands)
            known = known || r.command == command;
        // A bad CRC or length, or an unknown command, gets a reply with status 1 rather than
        // silence.
        bool refuse = !good || !known;
        if (m_sim.m_wrong.load() > 0) {
            --m_sim.m_wrong;
            refuse = true;
        }
        // takeRefusal runs before the ||, so a pending refusal is used up even when the frame
        // would be refused anyway. The wrong counter above is consumed the same way.
        refuse = m_sim.takeRefusal(command) || refuse;
        QByteArray reply = QByteArray(1, kServiceFlag) + char(0x01) + serial + char(command);
        // The version reply is flag, 0x01, 10 serial bytes, command, length 00 04, four version
        // bytes and flag: 20 bytes with no CRC. A refused query reports FF FF FF FF.
        if (command == svc::Version) {
            reply += QByteArrayLiteral("\x00\x04");
            reply += refuse ? QByteArray(4, char(0xFF)) : m_sim.m_versionBytes;
            reply += kServiceFlag;
        } else {
            // Any other reply carries a one-byte status after length 00 01: 0 when accepted, 1
            // when refused. With the CRC and both flags, that makes 19 bytes.
            QByteArray body =
                reply.mid(1) + QByteArrayLiteral("\x00\x01") + char(refuse ? 0x01 : 0x00);
            const uint16_t crc = Crc16Of(body);
            reply = QByteArray(1, kServiceFlag) + body + char(crc >> 8) + char(crc & 0xFF) +
                    kServiceFlag;
        }
        m_reply = reply;
        return (refuse ? QStringLiteral("refused, replied ") : QStringLiteral("replied ")) +
               HexBytes(reply);
    }

    bool commandFrame() {
        // The header is FF 00, 10 serial bytes at offsets 2 to 11, and the command at 12. Fewer
        // than 13 bytes cannot be dispatched yet.
        if (m_buf.size() < 13)
            return false;
        const QByteArray serial = m_buf.mid(2, 10);
        const uint8_t command = uint8_t(m_buf.at(12));
        for (const WrappedCommand& w : kWrappedCommands)
            if (w.command == command)
                return wrappedFrame(serial, w);
        for (const ScheduleCommand& s : kScheduleCommands)
            if (s.command == command)
                return scheduleRecord(serial, s);
        return programRecord(serial);
    }

    bool wrappedFrame(const QByteArray& serial, const WrappedCommand& w) {
        const int frameLength = 13 + w.payload;
        // The bytes where a trailer would stand must arrive before any decision. A frame sent
        // without a trailer is therefore handled only once that many further bytes follow, or it
        // is dropped as a cut frame. If those bytes are not the trailer, only the frame is removed
        // and they are parsed next.
        if (m_buf.size() < frameLength + kTransferTrailer.size())
            return false;
        const QByteArray frame = m_buf.left(frameLength);
        const bool trailer = m_buf.mid(frameLength, kTransferTrailer.size()) == kTransferTrailer;
        m_buf.remove(0, trailer ? frameLength + kTransferTrailer.size() : frameLength);
        QJsonObject e = entry("command", HexByte(w.command), serial, frame);
        e[QStringLiteral("wire")] =
            HexBytes(m_preamble + frame + (trailer ? kTransferTrailer : QByteArray()));
        const QByteArray p = frame.mid(13);
        QJsonObject f{{QStringLiteral("name"), QString::fromLatin1(w.name)}};
        uint8_t reply = kAckByte;
        switch (w.command) {
        case cmd::Sync:
            f[QStringLiteral("master")] = QString::fromLatin1(p.left(10));
            // The sync payload is 10 master bytes followed by their ByteSum. The sum only feeds
            // the log; the answer is kAckByte either way.
            f[QStringLiteral("sumOk")] = ByteSum(p.left(10)) == uint8_t(p.at(10));
            break;
        case cmd::Style:
            // The style is answered with its own byte, and the log shows it one lower, so byte 3
            // appears as style 2.
            f[QStringLiteral("style")] = int(uint8_t(p.at(0))) - 1;
            reply = uint8_t(p.at(0));
            break;
        case cmd::Clock:
            // The 13 clock bytes are the seconds byte, then text for year (3), month (2), day (2),
            // weekday (1), hour (2) and minute (2).
            f[QStringLiteral("seconds")] = HexByte(uint8_t(p.at(0)));
            f[QStringLiteral("year")] = QString::fromLatin1(p.mid(1, 3));
            f[QStringLiteral("month")] = QString::fromLatin1(p.mid(4, 2));
            f[QStringLiteral("day")] = QString::fromLatin1(p.mid(6, 2));
            f[QStringLiteral("weekday")] = QString::fromLatin1(p.mid(8, 1));
            f[QStringLiteral("hour")] = QString::fromLatin1(p.mid(9, 2));
            f[QStringLiteral("minute")] = QString::fromLatin1(p.mid(11, 2));
            break;
        case cmd::NormalBrightness:
        case cmd::DutyBrightness:
            f[QStringLiteral("level")] = QString::fromLatin1(p.left(1));
            break;
        case cmd::Outline:
            f[QStringLiteral("outline")] = int(uint8_t(p.at(0)));
            break;
        case cmd::Calibration:
            // Calibration is signed, so 0xFE is logged as -2.
            f[QStringLiteral("calibration")] = int(int8_t(p.at(0)));
            break;
        default:
            break;
        }
        e[QStringLiteral("fields")] = f;
        e[QStringLiteral("verdict")] =
            trailer ? answer(serial, reply) : QStringLiteral("no trailer: not answered");
        // The preamble belongs to this frame only.
        m_preamble.clear();
        m_sim.logEvent(e);
        return true;
    }

    bool scheduleRecord(const QByteArray& serial, const ScheduleCommand& s) {
        // The first trailer found from offset 14 on ends the record, so the 13-byte header and at
        // least the checksum byte come before it.
        const int trailerAt = int(m_buf.indexOf(kTransferTrailer, 14));
        if (trailerAt < 0)
            return false;
        const QByteArray frame = m_buf.left(trailerAt);
        m_buf.remove(0, trailerAt + kTransferTrailer.size());
        // The data lies between the header and the last byte, which is the sender's checksum.
        const QByteArray data = frame.mid(13, frame.size() - 14);
        const uint8_t sum = uint8_t(frame.back());
        const uint8_t actual = ByteSum(data);
        QJsonObject e = entry("schedule", HexByte(s.command), serial, frame);
        e[QStringLiteral("fields")] =
            QJsonObject{{QStringLiteral("name"), QString::fromLatin1(s.name)},
                        {QStringLiteral("data"), QString::fromLatin1(data)},
                        {QStringLiteral("checksum"), HexByte(sum)},
                        {QStringLiteral("sumOk"), sum == actual}};
        // The answer is the sum computed here, not the one sent, so a sender with a bad checksum
        // receives a byte that differs from its own; the verdict flags the mismatch.
        const QString verdict = answer(serial, actual);
        e[QStringLiteral("verdict")] =
            sum == actual ? verdict : QStringLiteral("bad checksum: ") + verdict;
        m_sim.logEvent(e);
        return true;
    }

    bool programRecord(const QByteArray& serial) {
        // nullopt leaves the bytes buffered until more arrive or the cut-frame drop clears them.
        // The parsed length says how many bytes the record used.
        const auto parsed = ParseProgramRecord(m_buf);
        if (!parsed)
            return false;
        const QByteArray frame = m_buf.left(parsed->length);
        m_buf.remove(0, parsed->length);
        const ProgramRecord& r = parsed->record;
        const uint8_t sum = parsed->checksum;
        const uint8_t actual = ByteSum(r.data);
        QJsonObject e = entry("record", QStringLiteral("record"), serial, frame);
        const auto name = [](const RecordField& f) {
            return QString::fromLatin1(f.name.data(), qsizetype(f.name.size()));
        };
        e[QStringLiteral("fields")] = QJsonObject{
            {name(rec::Item), r.item},
            {name(rec::DateWindow), HexBytes(r.dateWindow)},
            {name(rec::NonStop), r.nonStop},
            {name(rec::Colour), r.colour},
            {name(rec::Disabled), r.disabled},
            {name(rec::Entry), r.entry},
            {name(rec::Exit), r.exit},
            {name(rec::Speed), r.speed},
            {name(rec::Pause), r.pause},
            {name(rec::Cross), r.cross},
            {name(rec::Type), HexByte(r.type)},
            {name(rec::Part), HexByte(r.part)},
            {QStringLiteral("dataLength"), int(r.data.size())},
            {QStringLiteral("checksum"), HexByte(sum)},
            {QStringLiteral("sumOk"), sum == actual},
        };
        // A record without its end marker is logged but gets no answer.
        if (!parsed->ended) {
            e[QStringLiteral("verdict")] = QStringLiteral("no record end: not answered");
        } else {
            const QString verdict = answer(serial, actual);
            e[QStringLiteral("verdict")] =
                sum == actual ? verdict : QStringLiteral("bad checksum: ") + verdict;
        }
        m_sim.logEvent(e);
        return true;
    }

    SignSimulator& m_sim;
    QByteArray m_buf;
    QByteArray m_preamble;
    QByteArray m_reply;
    QElapsedTimer m_clock;
    qint64 m_lastByte = 0;
};

SignSimulator::SignSimulator(SimulatorOptions options)
    : m_options(std::move(options)), m_silent(m_options.silent), m_wrong(m_options.wrong),
      m_noise(m_options.noise), m_refuse(m_options.refuse),
      m_parser(std::make_unique<Parser>(*this)) {
    // An invalid version leaves m_versionBytes empty. start() refuses such options, while take()
    // still runs with them.
    if (const auto version = VersionBytes(m_options.version))
        m_versionBytes = *version;
}

bool SignSimulator::absent(const QByteArray& serial) const {
    return m_options.absent.contains(QString::fromLatin1(serial));
}

void SignSimulator::lineQuiet() {
    // While the thread runs, idle() does this on its own schedule.
    if (!m_thread)
        m_parser->dropCutFrame();
}

QByteArray SignSimulator::take(const QByteArray& bytes) {
    // With the thread running, the bytes are ignored and nothing is returned.
    if (m_thread)
        return {};
    m_parser->feed(bytes);
    // While no pseudo-terminal is open, send() appends to m_taken, so the result holds every
    // answer to these bytes.
    return std::exchange(m_taken, QByteArray());
}

void SignSimulator::addRefusals(uint8_t command, int n) {
    QMutexLocker lock(&m_mutex);
    // Counts add up: 2 and then 3 refuse the next 5 frames of that command.
    m_refuse[command] += n;
}

bool SignSimulator::takeRefusal(uint8_t command) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_refuse.find(command);
    if (it == m_refuse.end() || it.value() <= 0)
        return false;
    --it.value();
    return true;
}

SignSimulator::~SignSimulator() {
    stop();
}

std::optional<QByteArray> SignSimulator::VersionBytes(const QString& version) {
    // For "161008.5", each digit pair is read as hex, giving 16 10 08, and the minor 5 is appended
    // as one byte: 16 10 08 05. A minor number above 255 would not fit in a byte.
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d\\d)\\.(\\d{1,3})$"));
    const auto m = re.match(version.trimmed());
    if (!m.hasMatch() || m.captured(4).toInt() > 255)
        return std::nullopt;
    QByteArray b;
    for (int i = 1; i <= 3; ++i)
        b.append(char(QByteArray::fromHex(m.captured(i).toLatin1()).at(0)));
    b.append(char(m.captured(4).toInt()));
    return b;
}

bool SignSimulator::start(QString* error) {
    // A second start while running changes nothing.
    if (m_thread)
        return true;
    const auto version = VersionBytes(m_options.version);
    if (!version) {
        *error = QStringLiteral("\"%1\" is not a version such as 161008.5").arg(m_options.version);
        return false;
    }
    if (!m_options.logPath.isEmpty()) {
        m_log = std::fopen(QFile::encodeName(m_options.logPath).constData(), "a");
        if (!m_log) {
            *error = QStringLiteral("cannot write the log %1: %2")
                         .arg(m_options.logPath, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    // If any of these steps fails, stop() closes whatever was opened, the log file included.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        stop();
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    // Holding the other side open keeps the line up while the program closes
    // and reopens its port between exchanges.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(m_devicePath, QString::fromLocal8Bit(std::strerror(errno)));
        stop();
        return false;
    }
    // Raw mode at 9600 baud. If the attributes cannot be read, the terminal keeps its defaults.
    termios tio{};
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    // stop() leaves the flag set, so it is cleared before the thread starts.
    m_stop = false;
    m_thread = std::make_unique<std::thread>([this] { run(); });
    return true;
}

void SignSimulator::stop() {
    // The flag is set before the join, so run() leaves its loop within one poll timeout. The
    // descriptors are reset to -1, so a second call, such as the one from the destructor, closes
    // nothing twice.
    m_stop = true;
    if (m_thread) {
        m_thread->join();
        m_thread.reset();
    }
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    if (m_log) {
        std::fclose(m_log);
        m_log = nullptr;
    }
}

void SignSimulator::run() {
    char buffer[512];
    while (!m_stop.load()) {
        pollfd p{m_master, POLLIN, 0};
        // The 20 ms timeout lets the loop see m_stop and run idle() even when nothing arrives.
        const int ready = ::poll(&p, 1, 20);
        if (ready > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                receive(QByteArray(buffer, int(n)));
        } else if (ready > 0) {
            // Nothing to read but an event (hang-up): avoid spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_parser->idle();
    }
}

void SignSimulator::receive(const QByteArray& bytes) {
    if (!m_options.lineRate) {
        m_parser->feed(bytes);
        return;
    }
    // Each byte arrives 10 bit times after the one before it, or after it
    // was written when the line was idle. A late wake-up is made up by the
    // bytes after it, so the line keeps its rate.
    const auto written = std::chrono::steady_clock::now();
    for (const char b : bytes) {
        // For example, three bytes read together at time t on an idle line are fed at t+1.042,
        // t+2.084 and t+3.126 ms. If earlier bytes are still being paced, these follow after them.
        m_lineFree = std::max(m_lineFree, written) + kByteTime;
        std::this_thread::sleep_until(m_lineFree);
        m_parser->feed(QByteArray(1, b));
    }
}

void SignSimulator::send(const QByteArray& bytes) {
    // m_master is -1 before start() and after stop(), which is when take() drives the parser.
    if (m_master < 0) {
        m_taken += bytes;
        return;
    }
    for (int i = 0; i < bytes.size(); ++i) {
        if (m_options.lineRate)
            std::this_thread::sleep_for(kByteTime);
        // Without line rate, the whole answer goes out in one write and the loop ends after its
        // first pass. With line rate, each byte waits one byte time and is written alone.
        const int step = m_options.lineRate ? 1 : int(bytes.size());
        const ssize_t n = ::write(m_master, bytes.constData() + i, size_t(step));
        // A failed write drops the rest of the answer.
        if (n < 0)
            return;
        if (!m_options.lineRate)
            return;
    }
}

void SignSimulator::logEvent(QJsonObject entry) {
    // The file line is written and flushed before the lock is taken; only m_frames is guarded.
    if (m_log) {
        std::fputs(QJsonDocument(entry).toJson(QJsonDocument::Compact).constData(), m_log);
        std::fputc('\n', m_log);
        std::fflush(m_log);
    }
    QMutexLocker lock(&m_mutex);
    m_frames.append(std::move(entry));
}

QList<QJsonObject> SignSimulator::frames() const {
    QMutexLocker lock(&m_mutex);
    // The list is returned by value, so the caller reads its own copy while the worker thread
    // keeps appending.
    return m_frames;
}

void SignSimulator::clearFrames() {
    QMutexLocker lock(&m_mutex);
    m_frames.clear();
}

} // namespace cross
