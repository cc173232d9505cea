/*
 * Parses INI text into a vector of lines, plus an index of where the first section and first key
 * of each case-folded name sit. Reads use the index or walk the lines, and writes edit single
 * lines, so every untouched line is written back as it came. `load` checks a process-wide cache of
 * parsed documents keyed by path and checked against a stat stamp, while `loadFresh` always reads
 * the disk and refreshes that cache. `updateIniFile` holds a QLockFile beside the file across a
 * fresh read, the caller's change and a save that happens only when the text differs. `IniFile`
 * runs each key read through the cache and each key write as one such locked update.
 */
#include "settings/IniFile.h"

#include "settings/DataFolder.h"
#include "settings/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <ctime>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace cross {

namespace {

Q_LOGGING_CATEGORY(lcSettingsFiles, "crossdesk.settings.files", QtInfoMsg)

// Line parsing works on views: a settings file may hold a line of many
// megabytes, which must not be copied at every look.
QStringView sectionName(QStringView line) {
    // The text between '[' and the first ']', trimmed: "  [Main] ; note" gives "Main". A line
    // without ']' gives an empty view.
    const QStringView t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool isSectionLine(QStringView line) {
    const QStringView t = line.trimmed();
    // "[]" counts as a section line, because its ']' at position 1 is above 0. A lone "[" does
    // not.
    return t.startsWith(QLatin1Char('[')) && t.indexOf(QLatin1Char(']')) > 0;
}

// The key of "key = value"; empty for lines without a key.
QStringView lineKey(QStringView line) {
    const QStringView t = line.trimmed();
    // Comment lines, blank lines and lines whose '=' is missing or first give no key, so callers
    // skip them.
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return {};
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

// The value of a line that has a key, without its quotes.
QString lineValue(QStringView line) {
    const QStringView t = line.trimmed();
    // Callers pass only lines that have a key, so the '=' exists. Only the first '=' splits, so "k
    // = a=b" gives "a=b".
    QStringView v = t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed();
    // Quotes are removed only when the same kind is at both ends: `"a b"` gives `a b`, but `"a'`
    // and a lone `"` stay as they are.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

QString folded(QStringView name) {
    // Case folding makes the index keys match regardless of case, as the linear lookups do with
    // Qt::CaseInsensitive.
    return name.toString().toCaseFolded();
}

// What identifies one version of a file: a write (renamed over it, or
// changed in place) changes at least one of these.
struct FileStamp {
    // Device, inode, size and both nanosecond times must all be equal for two stamps to compare
    // equal.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat st {};
    // A folder, device or missing path gets no stamp, so `load` falls through to `loadFresh`,
    // which also refuses anything but a regular file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

// The files read last, parsed, each with the stamp it had when read: a
// command reads its settings file once, the desktop program once per
// change, however many settings they look up.
class ParsedFiles {
  public:
    static ParsedFiles& instance() {
        static ParsedFiles files;
        return files;
    }
    // Returns a copy of the document, and the copy shares the same index through the shared
    // pointer.
    std::optional<IniDocument> find(const QString& path, const FileStamp& stamp) {
        QMutexLocker lock(&m_mutex);
        const auto it = m_files.constFind(path);
        if (it == m_files.constEnd() || !(it->stamp == stamp))
            return std::nullopt;
        return it->doc;
    }
    void keep(const QString& path, const FileStamp& stamp, const IniDocument& doc) {
        // File times move in steps of some milliseconds: a file changed in
        // place again within the same step, at the same size, would keep its
        // stamp. A file that changed only just now is read again next time.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // Age of the last change in milliseconds. Modified at 10.995 s and read at 11.010 s gives
        // 1000 + (-985) = 15 ms, which is below 20, so the entry is dropped and not kept.
        const qint64 ageMs = (qint64(now.tv_sec) - stamp.modified.tv_sec) * 1000 +
                             (now.tv_nsec - stamp.modified.tv_nsec) / 1000000;
        QMutexLocker lock(&m_mutex);
        if (ageMs < kSettledMs) {
            m_files.remove(path);
            return;
        }
        // At 32 paths, a new path empties the whole cache rather than evicting one entry. A path
        // already present is just replaced.
        if (m_files.size() >= kFilesKept && !m_files.contains(path))
            m_files.clear();
        m_files.insert(path, {stamp, doc});
    }

  private:
    static constexpr int kFilesKept = 32;
    static constexpr qint64 kSettledMs = 20;
    struct Entry {
        FileStamp stamp;
        IniDocument doc;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_files;
};

// The file's bytes and the stamp of what was read.
std::optional<std::pair<QByteArray, FileStamp>> readFile(const QString& path) {
    // The stamp comes from fstat on the opened handle, so it describes the file that was read, not
    // whatever the path names later.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    struct stat st {};
    if (::fstat(f.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    qCDebug(lcSettingsFiles).noquote() << "read" << path;
    return std::pair{f.readAll(), stampOf(st)};
}

} // namespace

int parseIniInteger(const QString& value, int def) {
    // Base 10 only: " 42 " and "+7" parse, while "0x10", "1.5", "" and values that overflow int
    // read as `def`.
    bool ok = false;
    const int v = value.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

IniDocument IniDocument::fromText(const QString& text) {
    IniDocument doc;
    // One CRLF anywhere makes every line be written back with CRLF. A lone '\r' is not a line
    // break and stays inside its line.
    doc.m_crlf = text.contains(QLatin1String("\r\n"));
    QString body = text;
    // A leading byte-order mark is dropped and is never written back.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "a\nb\n" splits into "a", "b", "" and keeps two lines after the pop below. Empty text ends
    // up with no lines at all.
    const QStringList lines = body.split(QLatin1Char('\n'));
    doc.m_lines.assign(lines.begin(), lines.end());
    // A trailing newline leaves one empty piece that is not a line.
    if (!doc.m_lines.empty() && doc.m_lines.back().isEmpty())
        doc.m_lines.pop_back();
    doc.reindex();
    return doc;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    // A single invalid UTF-8 sequence anywhere makes the whole file be decoded again as Latin-1,
    // which accepts every byte. `m_latin1` then makes `bytes()` try to write Latin-1 back.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    bool latin1 = false;
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        latin1 = true;
    }
    IniDocument doc = fromText(text);
    doc.m_latin1 = latin1;
    return doc;
}

IniDocument IniDocument::load(const QString& path) {
    // The stamp is taken before the cache lookup. Without a stamp, or on a stale one, the file is
    // read and cached again.
    if (const auto stamp = stampOf(path))
        if (auto kept = ParsedFiles::instance().find(path, *stamp))
            return std::move(*kept);
    return loadFresh(path);
}

IniDocument IniDocument::loadFresh(const QString& path) {
    const auto read = readFile(path);
    // An unreadable file gives an empty document, and nothing is cached for it.
    if (!read)
        return IniDocument();
    IniDocument doc = fromBytes(read->first);
    ParsedFiles::instance().keep(path, read->second, doc);
    return doc;
}

void IniDocument::reindex() {
    // A repeated section name sets `section` to null, so its keys stay out of the index and the
    // first section of a name answers every lookup. Keys above the first section line are skipped
    // for the same reason. The '\0' in each id keeps "ab"+"c" apart from "a"+"bc".
    auto index = std::make_shared<Index>();
    QString section; // folded name of the current section while it is the first of its name
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QStringView line = m_lines[i];
        if (isSectionLine(line)) {
            const QString name = folded(sectionName(line));
            const bool first = !index->sections.contains(name);
            if (first)
                index->sections.insert(name, int(i));
            section = first ? name : QString();
            continue;
        }
        if (section.isNull())
            continue;
        const QStringView key = lineKey(line);
        if (key.isEmpty())
            continue;
        const QString id = section + QChar(0) + folded(key);
        if (!index->keys.contains(id))
            index->keys.insert(id, int(i));
    }
    m_index = std::move(index);
}

int IniDocument::findSection(const QString& section) const {
    // With or without the index, the first section of that name is found, so dropping the index
    // does not change any result.
    if (m_index)
        return m_index->sections.value(section.toCaseFolded(), -1);
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i]) &&
            sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int IniDocument::sectionEnd(int sectionLine) const {
    // The next section line, or the line count when the section is the last one.
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines[i]))
        ++i;
    return int(i);
}

int IniDocument::findKey(int sectionLine, const QString& key) const {
    // The section's name is read back from its line, so this works for any section line that
    // `findSection` returned.
    if (m_index)
        return m_index->keys.value(
            folded(sectionName(m_lines[size_t(sectionLine)])) + QChar(0) + key.toCaseFolded(), -1);
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (lineKey(m_lines[size_t(i)]).compare(key, Qt::CaseInsensitive) == 0 && !key.isEmpty())
            return i;
    return -1;
}

bool IniDocument::hasKey(const QString& section, const QString& key) const {
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniDocument::readString(const QString& section, const QString& key,
                                const QString& def) const {
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    return lineValue(m_lines[size_t(k)]);
}

int IniDocument::readInteger(const QString& section, const QString& key, int def) const {
    // A missing key returns `def` without parsing. A key that is present but not an integer also
    // gives `def`, through `parseIniInteger`.
    if (!hasKey(section, key))
        return def;
    return parseIniInteger(readString(section, key), def);
}

bool IniDocument::readBool(const QString& section, const QString& key, bool def) const {
    // Any nonzero integer is true, so "2" reads as true. Words such as "yes" are not integers and
    // read as `def`.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniDocument::keys(const QString& section) const {
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    // Only the first section of a name is walked. A key that appears twice is listed twice.
    for (int i = s + 1; i < end; ++i)
        if (const QStringView k = lineKey(m_lines[size_t(i)]); !k.isEmpty())
            out << k.toString();
    return out;
}

QStringList IniDocument::sections() const {
    QStringList out;
    // Every section line is listed, including repeated names and "[]", which is listed as an empty
    // name.
    for (const QString& l : m_lines)
        if (isSectionLine(l))
            out << sectionName(l).toString();
    return out;
}

void IniDocument::writeString(const QString& section, const QString& key, const QString& value) {
    // The whole line is rewritten with the caller's spelling of the key and no spaces around '=',
    // so the old spacing and any comment on that line are lost.
    const QString line = key + QLatin1Char('=') + value;
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    // A changed line keeps the index; a new line moves the ones after it.
    if (k >= 0) {
        m_lines[size_t(k)] = line;
        return;
    }
    m_index.reset();
    if (s < 0) {
        // A blank line goes before the new section unless the file is empty or already ends blank:
        // for lines "[A]", "x=1", writing B/y=2 appends "", "[B]", "y=2".
        if (!m_lines.empty() && !m_lines.back().trimmed().isEmpty())
            m_lines.push_back(QString());
        m_lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.push_back(line);
        return;
    }
    // New key: after the section's last non-blank line, so blank separators
    // between sections stay where they were.
    int at = sectionEnd(s);
    // For lines "[A]", "x=1", "", "[B]", writing A/z=3 starts `at` at 3, steps back past the blank
    // line to 2, and inserts there, giving "[A]", "x=1", "z=3", "", "[B]".
    while (at > s + 1 && m_lines[size_t(at - 1)].trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, line);
}

void IniDocument::removeKey(const QString& section, const QString& key) {
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return;
    // Removing a line shifts every line after it, so the stored positions are no longer valid.
    m_index.reset();
    m_lines.erase(m_lines.begin() + k);
}

void IniDocument::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniDocument::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString IniDocument::text() const {
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const QString& l : m_lines)
        out += l + eol;
    return out;
}

QByteArray IniDocument::bytes() const {
    const QString t = text();
    // One character outside Latin-1 makes the encoder fail, and the whole file is then saved as
    // UTF-8.
    if (m_latin1) {
        // Files written on Windows stay in their encoding while they can.
        QStringEncoder latin1(QStringEncoder::Latin1);
        QByteArray bytes = latin1.encode(t);
        if (!latin1.hasError())
            return bytes;
    }
    return t.toUtf8();
}

bool IniDocument::save(const QString& path, QString* error) const {
    const QString why = writeWholeFile(path, bytes());
    if (!why.isEmpty()) {
        if (error)
            *error = why + QStringLiteral("; nothing was changed");
        return false;
    }
    return true;
}

IniUpdate updateIniFile(const QString& path, const std::function<void(IniDocument&)>& change,
                        int lockWaitMs) {
    IniUpdate r;
    // A held write reports success without taking the lock or touching the file.
    if (DataFolder::writeHeld(path)) {
        r.ok = true;
        return r;
    }
    const QFileInfo info(path);
    // The read-only check comes before the lock, so a read-only file never gets a lock file
    // created beside it.
    if (info.exists() && !info.isWritable()) {
        r.error = QStringLiteral("%1 is read-only; nothing written").arg(path);
        return r;
    }
    // Neither the lock nor the file go through a linked folder.
    if (!DataFolder::reachedWithoutLink(info.absolutePath(), &r.error))
        return r;
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to `lockWaitMs`. LockFailedError means another process holds the lock, and with the
    // default 5000 the message says "5 s". Any other error means the lock file itself could not be
    // made.
    if (!lock.tryLock(lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            lock.getLockInfo(&pid, &host, &app);
            r.error = QStringLiteral("%1 is being changed by another program (%2, process %3) "
                                     "and stayed locked for %4 s; nothing written, try again")
                          .arg(path, app.isEmpty() ? QStringLiteral("unknown") : app)
                          .arg(pid)
                          .arg(lockWaitMs / 1000.0);
        } else {
            r.error = QStringLiteral("cannot create the lock file %1.lock in %2; nothing written")
                          .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        }
        return r;
    }
    // Under the lock the file is read as it is now, never from memory.
    IniDocument doc = IniDocument::loadFresh(path);
    const QString before = doc.text();
    change(doc);
    // An unchanged text returns ok without saving, so the file's times stay as they were. The lock
    // is released when `lock` goes out of scope.
    r.ok = doc.text() == before || doc.save(path, &r.error);
    return r;
}

QString iniEntryProblem(const QString& section, const QString& key, const QString& value) {
    const auto hasBreak = [](const QString& t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
    };
    // The entries refer to the caller's strings, so no names are copied.
    const struct {
        const QString& name;
        const char* what;
    } names[] = {{section, "section"}, {key, "key"}};
    for (const auto& n : names) {
        // Checks run in order and the first problem found is returned: a key " a" is reported for
        // its blanks, which reading would trim away.
        if (n.name.trimmed().isEmpty())
            return QStringLiteral("the %1 name is empty").arg(QLatin1String(n.what));
        if (n.name != n.name.trimmed())
            return QStringLiteral("the %1 name \"%2\" has blanks around it")
                .arg(QLatin1String(n.what), n.name);
        if (hasBreak(n.name))
            return QStringLiteral("the %1 name holds a line break").arg(QLatin1String(n.what));
    }
    // A ']' would end the section name early on reading, and a key's '=' would split the line at
    // the wrong point.
    if (section.contains(QLatin1Char(']')))
        return QStringLiteral("a section name cannot hold \"]\"");
    if (key.contains(QLatin1Char('=')))
        return QStringLiteral("a key name cannot hold \"=\"");
    if (key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('#')))
        return QStringLiteral("a key name cannot begin with \"%1\"").arg(key.front());
    if (hasBreak(value))
        return QStringLiteral("the value holds a line break");
    return QString();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    // Each read loads the document through the stamp cache, so it sees the file as it is now.
    return document().readString(section, key, def);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    return document().readInteger(section, key, def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return document().readBool(section, key, def);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const IniUpdate r =
        updateIniFile(m_path, [&](IniDocument& doc) { doc.writeString(section, key, value); });
    // Overwritten on every write: empty after a success.
    m_error = r.error;
    return r.ok;
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::makeWritable() const {
    QFileInfo info(m_path);
    // A missing file counts as writable, because the write will create it.
    if (!info.exists() || info.isWritable())
        return true;
    QFile f(m_path);
    // Only the owner's write bit is added, and the result is checked again afterwards.
    if (!f.setPermissions(f.permissions() | QFile::WriteOwner))
        return false;
    return QFileInfo(m_path).isWritable();
}

} // namespace cross
