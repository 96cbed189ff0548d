#include "settingsfile.h"

#include "text/legacyencoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A value is read up to this many bytes: settings files from Windows were written for readers
// that stop there, and a longer value in one is cut as they cut it.
constexpr qsizetype kReadLimitBytes = 10239;

// One lock for every settings file of the process: a read-modify-write must not interleave
// with another thread's.
QMutex g_fileLock;

std::function<void(const QString&)>& WriteFailureReporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString CutToReadLimit(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    if (bytes.size() <= kReadLimitBytes)
        return value;
    qsizetype cut = kReadLimitBytes;
    // Never split a character: back off over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return QString::fromUtf8(bytes);
}

// A section header's name, or a null text for other lines.
QString SectionName(const QString& line)
{
    const QString trimmed = TrimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return QString();
    const qsizetype close = trimmed.indexOf(u']');
    return TrimBlanks(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or a null text.
QString KeyOf(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return QString();
    return TrimBlanks(line.left(equals));
}

struct Document
{
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
};

Document Load(const QString& path)
{
    Document document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return document;
    QString text = SettingsFile::DecodeText(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.contains(QStringLiteral("\r\n")))
        document.lineEnd = QStringLiteral("\r\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    document.lines = text.split(u'\n');
    if (!document.lines.isEmpty() && document.lines.last().isEmpty())
        document.lines.removeLast();
    return document;
}

// A value is one line of the file: a line break in it would start a line of its own.
QString OneLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

QString SettingsFile::DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeLegacyText(bytes, "GBK").value_or(QString::fromLatin1(bytes));
}

SettingsFile::Section SettingsFile::ReadSection(const QString& section) const
{
    QMutexLocker locker(&g_fileLock);
    const Document document = Load(m_path);
    Section values;
    bool inSection = false;
    for (const QString& line : document.lines) {
        const QString name = SectionName(line);
        if (!name.isNull()) {
            inSection = SameName(name, section);
            continue;
        }
        const QString key = KeyOf(line);
        // The first line of a key is the one that counts.
        if (!inSection || key.isNull() || values.contains(key.toCaseFolded()))
            continue;
        QString value = TrimBlanks(line.mid(line.indexOf(u'=') + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        values.insert(key.toCaseFolded(), CutToReadLimit(value));
    }
    return values;
}

QString SettingsFile::ReadSetting(const QString& section, const QString& key,
                                  const QString& defaultValue) const
{
    return ReadSection(section).value(key, defaultValue);
}

bool SettingsFile::WriteSetting(const QString& section, const QString& key, const QString& value)
{
    return WriteSettings(section, {{key, value}});
}

bool SettingsFile::WriteSettings(const QString& section, const Entries& entries)
{
    QMutexLocker locker(&g_fileLock);
    Document document = Load(m_path);
    QStringList& lines = document.lines;

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (SameName(SectionName(lines[i]), section)) {
            header = i;
            break;
        }
    }
    if (header < 0) {
        lines << u'[' + section + u']';
        header = lines.size() - 1;
    }
    for (const auto& [key, value] : entries) {
        const QString line = key + u'=' + OneLine(value);
        qsizetype end = header + 1;
        while (end < lines.size() && SectionName(lines[end]).isNull())
            ++end;
        qsizetype found = -1;
        qsizetype lastFilled = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            if (!TrimBlanks(lines[i]).isEmpty())
                lastFilled = i;
            if (found < 0 && SameName(KeyOf(lines[i]), key))
                found = i;
        }
        if (found >= 0)
            lines[found] = line;
        else
            lines.insert(lastFilled + 1, line);
    }

    // Written beside the old file and renamed over it, so a crash leaves one or the other whole.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write((lines.join(document.lineEnd) + document.lineEnd).toUtf8()) >= 0 &&
        file.commit();
    if (!written && WriteFailureReporter())
        WriteFailureReporter()(m_path);
    return written;
}

void SettingsFile::SetWriteFailureReporter(std::function<void(const QString& path)> reporter)
{
    QMutexLocker locker(&g_fileLock);
    WriteFailureReporter() = std::move(reporter);
}
