#pragma once

#include "settings/settingsfile.h"

#include <QString>
#include <QStringList>

// Named sets of edit options ("方案"): each an INI file of its own in <run dir>/data/presets/,
// holding the edit options under the same section and keys as config.ini (so a set can be
// copied to another machine, and read as the options are), and its name as typed.
namespace Presets {

QString Folder(const QString& runDirectory);
// The file name a set's name is given: one-to-one, whatever characters it has ("/", "..", "%"
// and the like encoded, never replaced), a long name shortened with a hash of the whole.
QString FileNameFor(const QString& name);
// Whether a name can name a set: not empty, no control characters.
bool UsableName(const QString& name);
// The file the set of this name is kept in (the name stored inside it decides, so a file
// saved under an earlier naming is found too); where it would be kept when there is none.
QString PathOf(const QString& runDirectory, const QString& name);
bool Exists(const QString& runDirectory, const QString& name);
// The edit options a set holds, in the order of the option table (none when there is no set).
SettingsFile::Entries Options(const QString& runDirectory, const QString& name);
// The names of the sets there are, in name order.
QStringList Names(const QString& runDirectory);
// Makes (or replaces) a set from the edit options stored in a settings file.
bool SaveFrom(const SettingsFile& settings, const QString& runDirectory, const QString& name);
// Writes a set's options into a settings file, as if they had been chosen there.
bool ApplyTo(SettingsFile& settings, const QString& runDirectory, const QString& name);
bool Remove(const QString& runDirectory, const QString& name);
// Puts the sets that come with the program (a vertical short video, a horizontal 1080p one, a
// file for a chat app, one for a mail) among the user's, once: a set of the same name is kept,
// and one the user deleted does not come back.
void InstallReadySets(const QString& runDirectory);
bool Export(const QString& runDirectory, const QString& name, const QString& path);
// Takes a set's file from elsewhere; its name, or empty when the file holds no set.
QString Import(const QString& runDirectory, const QString& path);

} // namespace Presets
