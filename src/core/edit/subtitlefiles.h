#pragma once

#include "text/fontcatalogue.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class EditOptions;

// Subtitle files (.srt, .ass, .vtt) beside the videos: found by name, read in whatever encoding
// they come in, timed to the edited video, and written out for the tool to burn in or to carry
// as a track.

// One line of a subtitle file: when it shows and what it says.
struct SubtitleCue
{
    double start = 0;
    double end = 0;
    QString text; // as the file has it (in an .ass file, with its override tags)
    // An .ass line's fields as its file has them (layer, style, margins…); empty for others.
    QStringList fields;
};

struct SubtitleFile
{
    enum class Format { Srt, Ass, Vtt };
    Format format = Format::Srt;
    QString path;
    // An .ass file's own sections before its events (script info, styles).
    QString assHeader;
    // The order of an .ass file's event fields ("Layer, Start, End, Style, …").
    QStringList assFields;
    QList<SubtitleCue> cues;
    QStringList notes; // what the entry's log should say of the file (bytes it could not read)
};

// The names a video's subtitle file may have, in the order they are looked for: the video's
// own name with .srt, .ass or .vtt, then with .zh, .chs and .简体 before them.
QStringList SubtitleNamesFor(const QString& video);
// The subtitle file beside the video that the names find first (the extension's case does not
// count: files from Windows); empty when there is none.
QString MatchingSubtitleFile(const QString& video);
// The files of a folder by their names in lower case, for matching many of its videos with
// one listing.
using FolderNames = QHash<QString, QStringList>;
FolderNames FolderNamesOf(const QString& folder);
QString MatchingSubtitleFile(const QString& video, const FolderNames& names);

// The text of a subtitle file: UTF-8 with its mark, UTF-16 either way round (with its mark, or
// without when every other byte is zero), else whichever of UTF-8, GBK and Big5 reads as the
// most common Chinese characters with the fewest bytes it cannot read.
// unreadBytes: how many bytes the reading chosen could not read (shown as "�").
QString DecodeSubtitleText(const QByteArray& bytes, int* unreadBytes = nullptr);
// Reads a subtitle file; the reason it cannot be used, or empty.
QString ReadSubtitleFile(const QString& path, SubtitleFile* file);

// How the edit moves the source's times: the trim's start and kept length (below 0: nothing
// cut off the end), then the speed's factor.
struct SubtitleTiming
{
    double start = 0;
    double kept = -1;
    double factor = 1;
};
SubtitleTiming SubtitleTimingOf(const EditOptions& options, double sourceSeconds);
// The lines as the edited video shows them: a line cut away is dropped, a line cut in half
// keeps its remaining part.
QList<SubtitleCue> Retimed(const QList<SubtitleCue>& cues, const SubtitleTiming& timing);

// How burned lines look. Sizes are pixels of a picture whose shorter side is 1080, so the same
// numbers look alike on a phone video and a small one.
struct SubtitleStyle
{
    QString fontName;
    double size = 54;
    quint32 colourBgr = 0xFFFFFF;
    double outline = 3;
    double margin = 60;
    bool restyle = false; // an .ass file's own styles give way to these
};
SubtitleStyle SubtitleStyleOf(const EditOptions& options, const QString& fontName);

// The lines as an .ass script for a picture of this size: an .ass file keeps its own header
// and styles unless the style says restyle; the others take the style.
QString AssScript(const SubtitleFile& file, const QList<SubtitleCue>& cues, QSize picture,
                  const SubtitleStyle& style);
// The language a subtitle file's name says (".zh.", ".chs.", ".简体." → chi; ".en." → eng), as
// a kept track is tagged with it; "und" when the name says none.
QString SubtitleLanguageOf(const QString& path);
// The lines as SubRip text (what an mp4's text track is made from).
QString SrtText(const QList<SubtitleCue>& cues);
// The filter that burns an .ass script in; the fonts folder helps it find the chosen font.
QString SubtitlesFilter(const QString& scriptPath, const QString& fontsFolder);

// The font the burned lines are drawn with: the catalogue's item of that name (or face name),
// else the catalogue's first font made for Chinese.
FontEntry SubtitleFileFont(const QString& name);

// Keeping lines as a track needs a container that holds text subtitles; the reason the format
// cannot, or empty.
QString SubtitleTrackProblem(const EditOptions& options, const QString& targetFormat);
// The subtitle codec a kept track takes in the format.
QString SubtitleTrackCodec(const QString& targetFormat);
