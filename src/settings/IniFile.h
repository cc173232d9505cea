#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace cross {

// An INI text held in memory with Windows profile-file semantics: section and
// key names match without regard to case, every read takes a default, a value
// that is not an integer reads as the default, and a write keeps the rest of
// the text (order, comments, unknown keys) exactly as it was.
class IniDocument {
  public:
    // Reads the file; a missing or unreadable file gives an empty document.
    // UTF-8 first, Latin-1 for files that are not valid UTF-8. The parsed
    // files read last are kept with the stamp (inode, size, times) they had:
    // a file is parsed again only once it changed, so a command parses its
    // settings file once however many keys it reads.
    static IniDocument load(const QString& path);
    // Reads the file as it is now, whatever was kept (a read-modify-write).
    static IniDocument loadFresh(const QString& path);
    static IniDocument fromText(const QString& text);
    // A file's bytes: UTF-8, or Latin-1 when they are not valid UTF-8.
    static IniDocument fromBytes(const QByteArray& bytes);

    QString readString(const QString& section, const QString& key,
                       const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool hasKey(const QString& section, const QString& key) const;
    // Keys of a section in file order, spelled as in the file.
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // Removes the key's line; nothing when there is none.
    void removeKey(const QString& section, const QString& key);

    QString text() const;
    // Writes to a temporary file beside `path` and renames it over the old
    // one once it is on the disk, so a failure (a full disk) never leaves a
    // half-written file; `error` says why. Saving a file that others may
    // change belongs in `updateIniFile`.
    bool save(const QString& path, QString* error = nullptr) const;

  private:
    QByteArray bytes() const;
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;
    // Builds `m_index` from the lines.
    void reindex();

    // Where each section and key is, by case-folded name: the first section
    // of a name, the first key in it. Built when the text is parsed and
    // shared by copies; a write that adds a line drops it (lookups then
    // walk the lines).
    struct Index {
        QHash<QString, int> sections;
        QHash<QString, int> keys; // section + '\0' + key
    };
    std::shared_ptr<const Index> m_index;
    std::vector<QString> m_lines;
    bool m_latin1 = false;
    bool m_crlf = false;
};

// One read-modify-write of an INI file shared with other processes (the
// desktop program, crossctl from a script or a cron job): the file's lock,
// a QLockFile named path + ".lock", is held from the read to the save, so
// no writer ever loses another's keys. A change that changes nothing writes
// nothing. An existing file without write permission is the read-only
// attribute: nothing is written.
struct IniUpdate {
    bool ok = false;
    QString error; // why nothing was written
};
inline constexpr int kIniLockWaitMs = 5000;
IniUpdate updateIniFile(const QString& path, const std::function<void(IniDocument&)>& change,
                        int lockWaitMs = kIniLockWaitMs);

// Why a section, key or value cannot be written so that it reads back the
// same (an empty name, "]" in a section, "=" in a key, a line break
// anywhere, blanks around a name), or an empty text.
QString iniEntryProblem(const QString& section, const QString& key, const QString& value);

// The settings file used key by key, as the program does everywhere: every
// access sees the file as it is now (parsed again only when it changed,
// see `IniDocument::load`), every write is saved at once.
class IniFile {
  public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    IniDocument document() const { return IniDocument::load(m_path); }

    QString readString(const QString& section, const QString& key,
                       const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Each write returns false when the file could not be written (see
    // `error()`); the old file is then left intact.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    // The read-only rule of the port writers: make the file writable, and
    // report false (the caller skips its writes) when that fails.
    bool makeWritable() const;

    // Why the last write failed.
    const QString& error() const { return m_error; }

  private:
    QString m_path;
    QString m_error;
};

// Decimal integer with optional sign and surrounding blanks; anything else
// reads as `def`.
int parseIniInteger(const QString& value, int def);

} // namespace cross
