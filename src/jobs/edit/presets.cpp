#include "presets.h"

#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "jobs/edit/editoptions.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Presets {

namespace {

const QString kPresetSection = QStringLiteral("方案");
const QString kNameKey = QStringLiteral("名称");

// The keys of the edit options a set holds: every saved option of the edit tab and the
// single-encode box; the merge tab's choices that share the section are not edit options.
QStringList OptionKeys()
{
    QStringList keys;
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        if (saved.key != SettingKeys::MergeTitle && saved.key != SettingKeys::MergeTransition &&
            saved.key != SettingKeys::MergeTransitionIndex)
            keys << saved.key;
    }
    keys << SettingKeys::SinglePass;
    return keys;
}

SettingsFile::Entries OptionsOf(const SettingsFile& settings)
{
    const SettingsFile::Section section = settings.ReadSection(SettingKeys::EditSection);
    SettingsFile::Entries entries;
    for (const QString& key : OptionKeys()) {
        if (section.contains(key.toCaseFolded()))
            entries.append({key, section.value(key)});
    }
    return entries;
}

QString NameIn(const QString& path)
{
    return SettingsFile(path).ReadSetting(kPresetSection, kNameKey);
}

} // namespace

QString Folder(const QString& runDirectory)
{
    return QDir(runDirectory).filePath(QStringLiteral("data/presets"));
}

QString PathOf(const QString& runDirectory, const QString& name)
{
    QString safe;
    for (const QChar c : name.trimmed()) {
        static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
        safe += c.category() == QChar::Other_Control || forbidden.contains(c) ? QChar(u'_') : c;
    }
    while (safe.startsWith(u'.'))
        safe[0] = u'_'; // neither hidden nor ".."
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    // A name of any length fits the file system: the rest is cut at a character boundary.
    while (safe.toUtf8().size() > 200)
        safe.chop(1);
    return QDir(Folder(runDirectory)).filePath(safe + QStringLiteral(".ini"));
}

QStringList Names(const QString& runDirectory)
{
    QStringList names;
    const QDir folder(Folder(runDirectory));
    for (const QString& file : folder.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        const QString name = NameIn(folder.filePath(file));
        if (!name.isEmpty())
            names << name;
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

bool SaveFrom(const SettingsFile& settings, const QString& runDirectory, const QString& name)
{
    if (name.trimmed().isEmpty() || !QDir().mkpath(Folder(runDirectory)))
        return false;
    const QString path = PathOf(runDirectory, name);
    QFile::remove(path);
    SettingsFile preset(path);
    return preset.WriteSetting(kPresetSection, kNameKey, name.trimmed()) &&
           preset.WriteSettings(SettingKeys::EditSection, OptionsOf(settings));
}

bool ApplyTo(SettingsFile& settings, const QString& runDirectory, const QString& name)
{
    const QString path = PathOf(runDirectory, name);
    if (!QFileInfo::exists(path))
        return false;
    // Every option of the set, those it leaves out at their defaults: the same options as a
    // start with that file would give.
    const SettingsFile::Section stored = SettingsFile(path).ReadSection(SettingKeys::EditSection);
    SettingsFile::Entries entries;
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        if (OptionKeys().contains(saved.key))
            entries.append({saved.key, stored.value(saved.key, saved.defaultValue)});
    }
    entries.append(
        {SettingKeys::SinglePass, stored.value(SettingKeys::SinglePass, QStringLiteral("n"))});
    return settings.WriteSettings(SettingKeys::EditSection, entries);
}

bool Remove(const QString& runDirectory, const QString& name)
{
    return QFile::remove(PathOf(runDirectory, name));
}

bool Export(const QString& runDirectory, const QString& name, const QString& path)
{
    const QString from = PathOf(runDirectory, name);
    if (!QFileInfo::exists(from))
        return false;
    QFile::remove(path);
    return QFile::copy(from, path);
}

QString Import(const QString& runDirectory, const QString& path)
{
    QString name = NameIn(path);
    if (name.isEmpty()) {
        // A file of options without a name of its own takes its file's name.
        if (OptionsOf(SettingsFile(path)).isEmpty())
            return {};
        name = QFileInfo(path).completeBaseName();
    }
    return SaveFrom(SettingsFile(path), runDirectory, name) ? name : QString();
}

} // namespace Presets
