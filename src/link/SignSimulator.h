#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace cross {

// Faults and settings of the simulated sign.
struct SimulatorOptions {
    int silent = 0;        // ignore the next N frames that want an answer
    int wrong = 0;         // answer the next N with a wrong byte
    bool noise = false;    // answer 12 bytes where one is expected
    bool lineRate = false; // take in and answer bytes no faster than 9600 baud
    QStringList absent;    // displays that never answer (switched off, out of reach)
    QString version = QStringLiteral("161008.5"); // firmware version reported to 0xE4
    QString logPath;                              // one JSON object per understood frame, if set
    QMap<int, int> refuse; // service command -> refuse (status byte 1) the next N frames of it
};

// A sign on a pseudo-terminal, for users without hardware and for tests. It
// answers like a sign: 0xAA to acknowledged frames, the style byte to 0xA3,
// the checksum to schedule and program records, 19- or 20-byte replies to
// service frames. It runs on its own thread and holds the terminal open, so
// the program can open and close its side as often as it likes.
class SignSimulator {
  public:
    explicit SignSimulator(SimulatorOptions options = {});
    ~SignSimulator();
    SignSimulator(const SignSimulator&) = delete;
    SignSimulator& operator=(const SignSimulator&) = delete;

    bool start(QString* error);
    void stop();
    bool running() const { return m_thread != nullptr; }
    // The device the program opens, such as "/dev/pts/4".
    QString devicePath() const { return m_devicePath; }

    // Every frame understood so far, as in the log file.
    QList<QJsonObject> frames() const;
    void clearFrames();
    // More faults while running.
    void addSilent(int n) { m_silent += n; }
    void addWrong(int n) { m_wrong += n; }
    void setNoise(bool on) { m_noise = on; }
    // Refuse the next N service frames of `command` (a firmware block, say).
    void addRefusals(uint8_t command, int n);

    // An in-process line instead of the pseudo-terminal: takes in `bytes` as
    // the sign would receive them and returns its answers. Not while
    // running.
    QByteArray take(const QByteArray& bytes);
    // The in-process line has no time of its own: its user says when the
    // line has been quiet for `kCutFrameDropMs`, and a frame cut off
    // halfway is dropped as the running sign does by itself.
    void lineQuiet();
    static constexpr int kCutFrameDropMs = 500;

    // The four reply bytes of a version such as "161008.5" (date code in BCD,
    // minor number); nullopt when the text is not of that form.
    static std::optional<QByteArray> VersionBytes(const QString& version);

  private:
    class Parser;
    void run();
    void feed(const QByteArray& bytes);
    void logEvent(QJsonObject entry);
    void send(const QByteArray& bytes);
    bool takeRefusal(uint8_t command);
    bool absent(const QByteArray& serial) const;
    // Feeds what was read from the terminal, at line rate if asked.
    void receive(const QByteArray& bytes);

    SimulatorOptions m_options;
    QByteArray m_versionBytes;
    std::atomic<int> m_silent;
    std::atomic<int> m_wrong;
    std::atomic<bool> m_noise;
    QMap<int, int> m_refuse; // guarded by m_mutex
    std::atomic<bool> m_stop{false};
    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    std::unique_ptr<std::thread> m_thread;
    std::unique_ptr<Parser> m_parser;
    QByteArray m_taken; // answers of the in-process line
    std::chrono::steady_clock::time_point m_lineFree{};
    mutable QMutex m_mutex;
    QList<QJsonObject> m_frames;
    std::FILE* m_log = nullptr;
};

} // namespace cross
