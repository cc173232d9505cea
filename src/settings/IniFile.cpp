#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace cross {

namespace {

QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return QString();
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

bool isSectionLine(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.indexOf(QLatin1Char(']')) > 0;
}

// Splits "key = value"; returns false for lines without a key.
bool splitKeyLine(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

} // namespace

int parseIniInteger(const QString& value, int def) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

IniDocument IniDocument::fromText(const QString& text) {
    IniDocument doc;
    doc.m_crlf = text.contains(QLatin1String("\r\n"));
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = body.split(QLatin1Char('\n'));
    doc.m_lines.assign(lines.begin(), lines.end());
    // A trailing newline leaves one empty piece that is not a line.
    if (!doc.m_lines.empty() && doc.m_lines.back().isEmpty())
        doc.m_lines.pop_back();
    return doc;
}

IniDocument IniDocument::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniDocument();
    const QByteArray bytes = f.readAll();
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

int IniDocument::findSection(const QString& section) const {
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i]) &&
            sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int IniDocument::sectionEnd(int sectionLine) const {
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines[i]))
        ++i;
    return int(i);
}

int IniDocument::findKey(int sectionLine, const QString& key) const {
    const int end = sectionEnd(sectionLine);
    QString k, v;
    for (int i = sectionLine + 1; i < end; ++i)
        if (splitKeyLine(m_lines[size_t(i)], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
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
    QString name, value;
    splitKeyLine(m_lines[size_t(k)], &name, &value);
    return value;
}

int IniDocument::readInteger(const QString& section, const QString& key, int def) const {
    if (!hasKey(section, key))
        return def;
    return parseIniInteger(readString(section, key), def);
}

bool IniDocument::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniDocument::keys(const QString& section) const {
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    QString k, v;
    for (int i = s + 1; i < end; ++i)
        if (splitKeyLine(m_lines[size_t(i)], &k, &v))
            out << k;
    return out;
}

QStringList IniDocument::sections() const {
    QStringList out;
    for (const QString& l : m_lines)
        if (isSectionLine(l))
            out << sectionName(l);
    return out;
}

void IniDocument::writeString(const QString& section, const QString& key, const QString& value) {
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.empty() && !m_lines.back().trimmed().isEmpty())
            m_lines.push_back(QString());
        m_lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.push_back(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[size_t(k)] = line;
        return;
    }
    // New key: after the section's last non-blank line, so blank separators
    // between sections stay where they were.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[size_t(at - 1)].trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, line);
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

bool IniDocument::save(const QString& path, QString* error) const {
    const QString t = text();
    QByteArray bytes;
    QStringEncoder latin1(QStringEncoder::Latin1);
    if (m_latin1) {
        // Files written on Windows stay in their encoding while they can.
        bytes = latin1.encode(t);
        if (latin1.hasError())
            bytes = t.toUtf8();
    } else {
        bytes = t.toUtf8();
    }
    QSaveFile f(path);
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return failed();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return failed();
    }
    return f.commit() || failed();
}

IniUpdate updateIniFile(const QString& path, const std::function<void(IniDocument&)>& change,
                        int lockWaitMs) {
    IniUpdate r;
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable()) {
        r.error = QStringLiteral("%1 is read-only; nothing written").arg(path);
        return r;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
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
    IniDocument doc = IniDocument::load(path);
    const QString before = doc.text();
    change(doc);
    r.ok = doc.text() == before || doc.save(path, &r.error);
    return r;
}

QString iniEntryProblem(const QString& section, const QString& key, const QString& value) {
    const auto hasBreak = [](const QString& t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
    };
    const struct {
        const QString& name;
        const char* what;
    } names[] = {{section, "section"}, {key, "key"}};
    for (const auto& n : names) {
        if (n.name.trimmed().isEmpty())
            return QStringLiteral("the %1 name is empty").arg(QLatin1String(n.what));
        if (n.name != n.name.trimmed())
            return QStringLiteral("the %1 name \"%2\" has blanks around it")
                .arg(QLatin1String(n.what), n.name);
        if (hasBreak(n.name))
            return QStringLiteral("the %1 name holds a line break").arg(QLatin1String(n.what));
    }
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
    if (!info.exists() || info.isWritable())
        return true;
    QFile f(m_path);
    if (!f.setPermissions(f.permissions() | QFile::WriteOwner))
        return false;
    return QFileInfo(m_path).isWritable();
}

} // namespace cross
