#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The INI file of the user's choices. Every access reads or rewrites the file, so the last write
// of a key wins whichever thread made it. Written as UTF-8; a file carried over from Windows in
// GBK is read as such and rewritten as UTF-8 by the next write.
class SettingsFile
{
public:
    using Entries = QList<std::pair<QString, QString>>;

    // The values of one section as the reader returns them, looked up by key in any case.
    class Section
    {
    public:
        QString value(const QString& key, const QString& defaultValue = QString()) const
        {
            return m_values.value(key.toCaseFolded(), defaultValue);
        }
        bool contains(const QString& caseFoldedKey) const
        {
            return m_values.contains(caseFoldedKey);
        }
        void insert(const QString& caseFoldedKey, const QString& value)
        {
            m_values.insert(caseFoldedKey, value);
        }

    private:
        QHash<QString, QString> m_values;
    };

    explicit SettingsFile(QString path);

    const QString& path() const { return m_path; }

    // The stored text with blanks around it and one pair of enclosing double quotes dropped,
    // cut after 10239 bytes as such files are read everywhere; the default when the file or
    // key is missing.
    QString ReadSetting(const QString& section, const QString& key,
                        const QString& defaultValue = QString()) const;
    // Every value of a section with one read of the file.
    Section ReadSection(const QString& section) const;
    // Stores one value; the file is created by the first write. Other sections and lines stay
    // as they are. Returns whether the file was written.
    bool WriteSetting(const QString& section, const QString& key, const QString& value);
    // Stores several values of one section with one rewrite of the file.
    bool WriteSettings(const QString& section, const Entries& entries);

    // The text of a settings file: UTF-8 when its bytes are valid UTF-8, else GBK.
    static QString DecodeText(const QByteArray& bytes);
    // Told of every write that failed (the path), from whichever thread wrote: the window says
    // so once instead of each caller checking.
    static void SetWriteFailureReporter(std::function<void(const QString& path)> reporter);

private:
    QString m_path;
};
