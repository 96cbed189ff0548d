#include "presets.h"

#include "editoptions.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "tool/fileops.h"

#include <QCollator>
#include <QCryptographicHash>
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

QString FileNameFor(const QString& name)
{
    // One name, one file: every character that a file name cannot hold, or that would make
    // it hidden, is written as %XX of its UTF-8 bytes ("%" too), never replaced by another.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|%");
    QString safe;
    const QString trimmed = name.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (forbidden.contains(c) || (i == 0 && c == u'.')) {
            for (const char byte : QString(c).toUtf8())
                safe += u'%' + QString::number(static_cast<quint8>(byte), 16)
                                   .toUpper()
                                   .rightJustified(2, u'0');
        } else {
            safe += c;
        }
    }
    // A name longer than a file name may be keeps its beginning and a hash of the whole.
    if (safe.toUtf8().size() > 200) {
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(trimmed.toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(16));
        while (safe.toUtf8().size() > 180)
            safe.chop(1);
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
        safe += u'~' + hash;
    }
    // No name at all (never saved, only looked up) is a name no encoding gives.
    return (safe.isEmpty() ? QStringLiteral("%") : safe) + QStringLiteral(".ini");
}

bool UsableName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && std::none_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

// The file a set of this name is saved to, whatever file holds it now.
QString OwnPathOf(const QString& runDirectory, const QString& name)
{
    return QDir(Folder(runDirectory)).filePath(FileNameFor(name));
}

QString PathOf(const QString& runDirectory, const QString& name)
{
    const QString folder = Folder(runDirectory);
    const QString own = OwnPathOf(runDirectory, name);
    // The name kept inside the file is the one truth: a file of this name holding another set
    // is not this one, and a set saved under an earlier naming of files is still found.
    if (QFileInfo::exists(own) && NameIn(own) == name.trimmed())
        return own;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        if (NameIn(dir.filePath(file)) == name.trimmed())
            return dir.filePath(file);
    }
    return own;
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
    if (!UsableName(name) || !QDir().mkpath(Folder(runDirectory)))
        return false;
    const QString own = OwnPathOf(runDirectory, name);
    const QString earlier = PathOf(runDirectory, name);
    // A set of another name in this file (saved when names were written differently) moves to
    // its own file name first: it is never written over.
    if (const QString other = NameIn(own);
        QFileInfo::exists(own) && !other.isEmpty() && other != name.trimmed()) {
        const QString its = OwnPathOf(runDirectory, other);
        if (QFileInfo::exists(its) || MoveWithoutReplacing(own, its) != MoveOutcome::Moved)
            return false;
    }
    // Written beside and put in place whole, so a failed save keeps the earlier set.
    const QString writing = own + QStringLiteral(".new");
    QFile::remove(writing);
    SettingsFile preset(writing);
    if (!preset.WriteSetting(kPresetSection, kNameKey, name.trimmed()) ||
        !preset.WriteSettings(SettingKeys::EditSection, OptionsOf(settings)) ||
        !ReplaceFile(writing, own)) {
        QFile::remove(writing);
        return false;
    }
    if (earlier != own && NameIn(earlier) == name.trimmed())
        QFile::remove(earlier); // the same set under an earlier file name
    return true;
}

bool ApplyTo(SettingsFile& settings, const QString& runDirectory, const QString& name)
{
    const QString path = PathOf(runDirectory, name);
    if (!Exists(runDirectory, name))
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
    return Exists(runDirectory, name) && QFile::remove(PathOf(runDirectory, name));
}

bool Exists(const QString& runDirectory, const QString& name)
{
    if (!UsableName(name))
        return false;
    const QString path = PathOf(runDirectory, name);
    const QString stored = NameIn(path);
    // A file of options without a name of its own is named by its file.
    return stored == name.trimmed() || (stored.isEmpty() && QFileInfo::exists(path) &&
                                        QFileInfo(path).fileName() == FileNameFor(name));
}

SettingsFile::Entries Options(const QString& runDirectory, const QString& name)
{
    return Exists(runDirectory, name) ? OptionsOf(SettingsFile(PathOf(runDirectory, name)))
                                      : SettingsFile::Entries();
}

bool Export(const QString& runDirectory, const QString& name, const QString& path)
{
    const QString from = PathOf(runDirectory, name);
    if (!Exists(runDirectory, name))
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

void InstallReadySets(const QString& runDirectory)
{
    const QString marker = Folder(runDirectory) + QStringLiteral("/.ready-sets");
    if (QFileInfo::exists(marker) || !QDir().mkpath(Folder(runDirectory)))
        return;
    const QDir shipped(QStringLiteral(":/readysets"));
    for (const QString& file : shipped.entryList(QDir::Files, QDir::Name)) {
        const SettingsFile set(shipped.filePath(file));
        const QString name = set.ReadSetting(kPresetSection, kNameKey);
        if (!name.isEmpty() && !Exists(runDirectory, name))
            SaveFrom(set, runDirectory, name);
    }
    QFile done(marker);
    if (done.open(QIODevice::WriteOnly))
        done.write("the sets that come with the program were put here once\n");
}

} // namespace Presets
