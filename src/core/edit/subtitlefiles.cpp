/*
 * Reads .srt, .vtt and .ass subtitle files into a SubtitleFile, times their lines to the edited
 * video, and writes them back out as an .ass script to burn or as SubRip text for a track.
 * ReadSubtitleFile picks the format from the suffix, DecodeSubtitleText picks an encoding, and
 * ReadAss or ReadCueBlocks fills the cues, adding notes for anything skipped. SubtitleTimingOf and
 * Retimed then move and cut the cues through the trim and the speed, in that order, before
 * AssScript or SrtText write them. SubtitleNamesFor, FolderNamesOf and MatchingSubtitleFile find
 * the file beside a video, ignoring the name's case.
 */
#include "subtitlefiles.h"

#include "editcontrols.h"
#include "editoptions.h"
#include "filtergraphs.h"
#include "picturepasses.h"
#include "settings/settingsfile.h"
#include "text/legacyencoding.h"
#include "tool/textops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

// A line shorter than this after a cut is a sliver no one can read: dropped.
constexpr double kShortestLine = 0.04;

// "01:02:03,456", "01:02:03.456", "02:03.456" (WebVTT may leave out the hours), "1:02:03.45"
// (.ass: hundredths); below 0 when it is no time.
double TimeOf(QString text)
{
    // The comma becomes a dot so SubRip's "01:02:03,456" parses. Two parts are minutes and
    // seconds; three are hours, minutes and seconds.
    text = text.trimmed().replace(u',', u'.');
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return -1;
    double seconds = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || value < 0)
            return -1;
        // Each part is added to sixty times the total so far: "1:02:03.45" gives (1·60+2)·60+3.45
        // = 3723.45.
        seconds = seconds * 60 + value;
    }
    return seconds;
}

QString AssTime(double seconds)
{
    // Rounding to whole hundredths before splitting lets the carry happen first: 59.996 s gives
    // 6000 hundredths and "0:01:00.00", never a seconds field of 60. Negative times become 0. The
    // hours are not padded.
    const qint64 hundredths = std::llround(std::max(0.0, seconds) * 100);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hundredths / 360000)
        .arg(hundredths / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString SrtTime(double seconds)
{
    // Same split in milliseconds, with two-digit hours: 3723.4567 s gives 3723457 ms and
    // "01:02:03,457".
    const qint64 ms = std::llround(std::max(0.0, seconds) * 1000);
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// SubRip and WebVTT: blocks of an optional number, a "start --> end" line and the text.
QString ReadCueBlocks(const QString& text, SubtitleFile* file)
{
    // Only the two tokens around "-->" are taken, so WebVTT cue settings after the end time are
    // ignored.
    static const QRegularExpression timing(QStringLiteral(R"(^\s*(\S+)\s*-->\s*(\S+))"));
    const QStringList lines = text.split(u'\n');
    // Points at the last appended cue. It is set again right after each append, so a reallocated
    // list never leaves it on old storage.
    SubtitleCue* open = nullptr;
    bool skippingBlock = false; // a WebVTT note or style block
    int unreadTimes = 0;
    QStringList unreadLines; // the file's line numbers of times that cannot be read
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A blank line ends the block, so text after it is not added to any cue until a new time
        // line opens one.
        if (line.trimmed().isEmpty()) {
            open = nullptr;
            skippingBlock = false;
            continue;
        }
        if (skippingBlock)
            continue;
        // Checked only at a block's start and only for WebVTT: the header and NOTE, STYLE and
        // REGION blocks are skipped up to the next blank line.
        if (!open && file->format == SubtitleFile::Format::Vtt &&
            (line.startsWith(QStringLiteral("WEBVTT")) || line.startsWith(QStringLiteral("NOTE")) ||
             line.startsWith(QStringLiteral("STYLE")) ||
             line.startsWith(QStringLiteral("REGION")))) {
            skippingBlock = true;
            continue;
        }
        const QRegularExpressionMatch match = timing.match(line);
        // A cue's number right before its time line, with no blank line before it: it was
        // taken for a last line of the cue before, and belongs to this one.
        static const QRegularExpression number(QStringLiteral(R"(^\s*\d+\s*$)"));
        // "Hello\n2" followed by a time line becomes "Hello". A cue whose only text line is a
        // number keeps it, since there is no line break before it.
        if (match.hasMatch() && open && !open->text.isEmpty()) {
            const qsizetype lastBreak = open->text.lastIndexOf(u'\n');
            if (lastBreak >= 0 && number.match(open->text.mid(lastBreak + 1)).hasMatch())
                open->text.truncate(lastBreak);
        }
        if (match.hasMatch()) {
            const double start = TimeOf(match.captured(1));
            const double end = TimeOf(match.captured(2));
            // Clearing the open cue drops the text under an unreadable time instead of adding it
            // to the cue before.
            if (start < 0 || end < 0) {
                ++unreadTimes;
                unreadLines << QString::number(lineNumber);
                open = nullptr;
                continue;
            }
            // Fields stay empty for non-.ass cues; SrtText tells the two kinds apart by this.
            file->cues.append({start, end, {}, {}});
            open = &file->cues.last();
            continue;
        }
        if (!open)
            continue; // a cue's number, or text outside any cue
        if (!open->text.isEmpty())
            open->text += u'\n';
        open->text += line;
    }
    // With no cue at all, the reason is the time format if any time line failed, else that there
    // are no lines. The note names at most five line numbers.
    if (file->cues.isEmpty())
        return unreadTimes > 0 ? QCoreApplication::translate("SubtitleFiles", "时间格式无法识别")
                               : QCoreApplication::translate("SubtitleFiles", "没有字幕行");
    // A cue among good ones whose times cannot be read is left out, and said.
    if (!unreadLines.isEmpty())
        file->notes << QCoreApplication::translate("SubtitleFiles",
                                                   "字幕文件第 %1 行字幕的时间无法识别，已跳过")
                           .arg(unreadLines.mid(0, 5).join(QStringLiteral("、")));
    // An empty string means the file can be used.
    return {};
}

QString ReadAss(const QString& text, SubtitleFile* file)
{
    const QStringList lines = text.split(u'\n');
    QString section;
    int startField = -1, endField = -1, textField = -1;
    // Every line outside [Events], section headers included, goes to assHeader. The [Events]
    // header is not kept, because AssScript writes its own.
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.toLower();
            if (section != u"[events]")
                file->assHeader += line + u'\n';
            continue;
        }
        if (section != u"[events]") {
            file->assHeader += line + u'\n';
            continue;
        }
        // A later Format line replaces the field order and indexes of an earlier one.
        if (trimmed.startsWith(QStringLiteral("Format:"), Qt::CaseInsensitive)) {
            file->assFields.clear();
            for (const QString& field : trimmed.mid(7).split(u','))
                file->assFields << field.trimmed();
            startField = static_cast<int>(file->assFields.indexOf(QStringLiteral("Start")));
            endField = static_cast<int>(file->assFields.indexOf(QStringLiteral("End")));
            textField = static_cast<int>(file->assFields.indexOf(QStringLiteral("Text")));
            continue;
        }
        if (!trimmed.startsWith(QStringLiteral("Dialogue:"), Qt::CaseInsensitive))
            continue;
        // A Dialogue line before a usable Format line, or a Format whose last field is not Text,
        // rejects the whole file.
        if (startField < 0 || endField < 0 || textField != file->assFields.size() - 1)
            return QCoreApplication::translate("SubtitleFiles", "[Events] 缺少有效的 Format 行");
        // The text is the last field and may hold commas of its own.
        QStringList values = trimmed.mid(9).split(u',');
        // A line with too few fields is skipped without a note.
        if (values.size() < file->assFields.size())
            continue;
        const QString said = values.mid(textField).join(u',');
        values = values.mid(0, textField);
        values << said;
        for (QString& value : values)
            value = value.trimmed();
        // Unreadable times skip the line silently, unlike in ReadCueBlocks.
        const double start = TimeOf(values[startField]);
        const double end = TimeOf(values[endField]);
        if (start < 0 || end < 0)
            continue;
        // The text keeps any space after its comma. The fields are trimmed and end with the text,
        // and AssScript copies them by name.
        file->cues.append({start, end, said, values});
    }
    if (file->cues.isEmpty())
        return QCoreApplication::translate("SubtitleFiles", "没有字幕行");
    return {};
}

// SubRip's few tags as .ass override tags; any other tag is dropped.
QString AssTextOf(const QString& text)
{
    static const QRegularExpression colour(
        QStringLiteral(R"re(<font[^>]*color\s*=\s*"?#([0-9a-fA-F]{6})"?[^>]*>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    QString said = text;
    said.replace(QStringLiteral("\r"), QString());
    // The text is the user's: braces and backslashes show as they are, never as override tags
    // (a backslash is kept from the letter after it by an invisible joiner).
    said.replace(u'\\', QStringLiteral("\\\u2060"));
    said.replace(u'{', QStringLiteral("\\{"));
    said.replace(u'}', QStringLiteral("\\}"));
    // Each of <i>, <b>, <u>, <s> and its closing tag becomes the .ass switch on (1) or off (0),
    // ignoring case.
    for (const char* tag : {"i", "b", "u", "s"}) {
        const QString name = QString::fromLatin1(tag);
        said.replace(u'<' + name + u'>', QStringLiteral("{\\") + name + QStringLiteral("1}"),
                     Qt::CaseInsensitive);
        said.replace(QStringLiteral("</") + name + u'>',
                     QStringLiteral("{\\") + name + QStringLiteral("0}"), Qt::CaseInsensitive);
    }
    QRegularExpressionMatch match;
    // Each pass replaces the first colour tag until none is left. .ass colours are blue-green-red,
    // so the byte pairs are reversed: #FF8000 becomes {\c&H0080FF&}.
    while ((match = colour.match(said)).hasMatch()) {
        const QString rgb = match.captured(1).toUpper();
        said.replace(
            match.capturedStart(), match.capturedLength(),
            QStringLiteral("{\\c&H%1%2%3&}").arg(rgb.mid(4, 2), rgb.mid(2, 2), rgb.mid(0, 2)));
    }
    // A bare \c goes back to the style's colour.
    said.replace(QStringLiteral("</font>"), QStringLiteral("{\\c}"), Qt::CaseInsensitive);
    // What remains of tags, including a <font> without a colour, is removed.
    said.remove(anyTag);
    // Line breaks become .ass hard breaks.
    said.replace(u'\n', QStringLiteral("\\N"));
    return said;
}

QString StyleLine(const QString& name, const SubtitleStyle& style)
{
    // Only the low 24 bits are written, as six upper-case hex digits after a 00 first byte:
    // 0xFFFFFF gives &H00FFFFFF.
    const QString colour =
        QStringLiteral("&H00%1")
            .arg(static_cast<qulonglong>(style.colourBgr & 0xFFFFFF), 6, 16, QLatin1Char('0'))
            .toUpper();
    // Values fill kStyleFormat by position: the size, the colour as the primary one, the outline,
    // and the margin as MarginV. The font name loses its commas, since they would split the field.
    return QStringLiteral("Style: %1,%2,%3,%4,&H000000FF,&H00000000,&H64000000,0,0,0,0,100,100,"
                          "0,0,1,%5,1,2,30,30,%6,1\n")
        .arg(name, QString(style.fontName).remove(u','), NumberText(style.size), colour,
             NumberText(style.outline), NumberText(style.margin));
}

// The event field order written for a kept .ass file, whatever order the file used.
const QStringList kEventFields{"Layer",   "Start",   "End",     "Style",  "Name",
                               "MarginL", "MarginR", "MarginV", "Effect", "Text"};

const QString kStyleFormat = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n");

} // namespace

// Twelve names: the plain base name first, then each language tag, each with the three extensions.
// completeBaseName drops only the last suffix, so "a.b.mp4" looks for "a.b.srt".
QStringList SubtitleNamesFor(const QString& video)
{
    const QString base = QFileInfo(video).completeBaseName();
    QStringList names;
    for (const char* language : {"", ".zh", ".chs", ".简体"}) {
        for (const char* extension : {".srt", ".ass", ".vtt"})
            names << base + QString::fromUtf8(language) + QString::fromLatin1(extension);
    }
    return names;
}

FolderNames FolderNamesOf(const QString& folder)
{
    FolderNames names;
    // Hidden files count too. Names that differ only in case share one key.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        names[name.toLower()] << name;
    return names;
}

QString MatchingSubtitleFile(const QString& video)
{
    // Lists the folder on every call; for many videos of one folder, the two-argument form reuses
    // one listing.
    return MatchingSubtitleFile(video, FolderNamesOf(QFileInfo(video).absolutePath()));
}

QString MatchingSubtitleFile(const QString& video, const FolderNames& names)
{
    const QDir folder = QFileInfo(video).absoluteDir();
    for (const QString& name : SubtitleNamesFor(video)) {
        // Lower-case lookup finds "Film.SRT" for the name "Film.srt".
        const QStringList found = names.value(name.toLower());
        if (found.isEmpty())
            continue;
        // The exact name before the same name in another case.
        return folder.filePath(found.contains(name) ? name : found.first());
    }
    return {};
}

namespace {

// A reading of a file's bytes in one encoding: the text, and how many bytes it could not read.
struct Reading
{
    QString text;
    // Bytes the reading could not turn into characters; it lowers the reading's score.
    int unread = 0;
};

Reading ReadAs(const QByteArray& bytes, const char* encoding)
{
    Reading reading;
    // When DecodeLegacyText gives no text, every byte counts as unread, so this reading loses to
    // any that works.
    if (const std::optional<QString> text = DecodeLegacyText(bytes, encoding, &reading.unread))
        reading.text = *text;
    else
        reading.unread = static_cast<int>(bytes.size()); // no reading at all
    return reading;
}

Reading ReadAsUtf8(const QByteArray& bytes)
{
    Reading reading;
    reading.text = QString::fromUtf8(bytes);
    // Each replacement character counts as one unread byte, including one the file itself holds.
    reading.unread = static_cast<int>(reading.text.count(QChar::ReplacementCharacter));
    return reading;
}

// The characters Chinese text is most made of, in simplified and in traditional writing: a
// reading in the wrong one of GBK and Big5 gives valid but rare characters instead.
int CommonCharacters(const QString& text)
{
    static const QString common = QStringLiteral(
        "的一是不了人我在有他这中大来上个国到说们为子和你地出道也时年得就那要下以生会自着去之过"
        "家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所"
        "本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全"
        "工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教"
        "西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性"
        "通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲"
        "界及今京务制解各任至清物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让认"
        "這來個國說們為時會著過學對裡後麼沒於還發當開現將與點實見經頭動兩長話兒問機給幾業間電門"
        "東車東聽氣關內處書員華報馬張難數體別總場師筆產親應頁壓義號讓認愛輕邊戰幹許覺統請變麗"
        "謝嗎樣們喜歡說話見過還沒結");
    // A character counts once for each time it appears in the text.
    int count = 0;
    for (const QChar c : text) {
        if (common.contains(c))
            ++count;
    }
    return count;
}

} // namespace

QString DecodeSubtitleText(const QByteArray& bytes, int* unreadBytes)
{
    // Zeroed first, so the byte-order-mark returns report nothing unread.
    if (unreadBytes)
        *unreadBytes = 0;
    // With a mark, the mark is stripped and its encoding is used without scoring.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    // Without its mark, UTF-16 of mostly plain characters has zero bytes on one side.
    qsizetype evenZeros = 0, oddZeros = 0;
    // Counts zero bytes at even and odd offsets over whole pairs; a last odd byte is not looked
    // at.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    const qsizetype pairs = bytes.size() / 2;
    // A few zeros on the other side are characters such as 一 (U+4E00).
    if (pairs > 0 && oddZeros > pairs / 3 && evenZeros <= oddZeros / 8)
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (pairs > 0 && evenZeros > pairs / 3 && oddZeros <= evenZeros / 8)
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    // The reading that gives the most common Chinese characters and the fewest bytes it could
    // not read wins: one stray byte in a UTF-8 file does not make the whole file GBK, and a
    // Big5 file is read as Big5. UTF-8 wins a tie (English text with a stray Latin-1 byte).
    const Reading readings[] = {ReadAsUtf8(bytes), ReadAs(bytes, "GBK"), ReadAs(bytes, "BIG5")};
    // Each common character adds one, each unread byte takes four. The comparison is strict, so on
    // a tie the earlier reading (UTF-8, then GBK) stays.
    const auto score = [](const Reading& reading) {
        return CommonCharacters(reading.text) - 4 * reading.unread;
    };
    const Reading* best = &readings[0];
    for (const Reading& reading : readings) {
        if (score(reading) > score(*best))
            best = &reading;
    }
    if (unreadBytes)
        *unreadBytes = best->unread;
    QString text = best->text;
    if (best != &readings[0])
        text.remove(QChar::ReplacementCharacter);
    return text;
}

QString ReadSubtitleFile(const QString& path, SubtitleFile* file)
{
    *file = {};
    file->path = path;
    // The suffix alone decides the format; .ssa is read as .ass.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"ass" || suffix == u"ssa")
        file->format = SubtitleFile::Format::Ass;
    else if (suffix == u"vtt")
        file->format = SubtitleFile::Format::Vtt;
    else if (suffix == u"srt")
        file->format = SubtitleFile::Format::Srt;
    else
        return QCoreApplication::translate("SubtitleFiles", "不是 srt、ass 或 vtt 字幕文件");
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("SubtitleFiles", "无法打开（%1）").arg(in.errorString());
    // A subtitle file is text of some hundred kilobytes; a video renamed to .srt is not read
    // whole.
    constexpr qint64 kLargest = 20 * 1024 * 1024;
    // The limit is 20 MiB.
    if (in.size() > kLargest)
        return QCoreApplication::translate("SubtitleFiles", "文件太大，不像字幕文件");
    const QByteArray bytes = in.readAll();
    int unread = 0;
    const QString text = DecodeSubtitleText(bytes, &unread);
    // A NUL left after decoding marks binary data.
    if (text.contains(QChar(0)))
        return QCoreApplication::translate("SubtitleFiles", "不是文本文件");
    // No reading makes sense of much of it: said, rather than burned as garbage.
    qsizetype wide = 0;
    for (const char byte : bytes)
        wide += static_cast<unsigned char>(byte) >= 0x80;
    if (unread > 3 && unread * 10 > wide)
        return QCoreApplication::translate("SubtitleFiles", "字幕文件编码无法识别");
    if (unread > 0) {
        // A few bytes no reading knows (a stray byte of another encoding): shown as "�", and
        // the lines they are on named.
        QStringList lines;
        const QStringList all = text.split(u'\n');
        for (qsizetype i = 0; i < all.size() && lines.size() < 5; ++i) {
            if (all[i].contains(QChar::ReplacementCharacter))
                lines << QString::number(i + 1);
        }
        file->notes << (lines.isEmpty()
                            ? QCoreApplication::translate("SubtitleFiles",
                                                          "字幕文件有 %1 个无法识别的字节，已略去")
                                  .arg(unread)
                            : QCoreApplication::translate(
                                  "SubtitleFiles", "字幕文件第 %1 行有 %2 个无法识别的字节，已替换")
                                  .arg(lines.join(QStringLiteral("、")))
                                  .arg(unread));
    }
    // The parser's reason, or empty, is the result.
    return file->format == SubtitleFile::Format::Ass ? ReadAss(text, file)
                                                     : ReadCueBlocks(text, file);
}

SubtitleTiming SubtitleTimingOf(const EditOptions& options, double sourceSeconds)
{
    SubtitleTiming timing;
    // Lines past the video's end show nowhere.
    if (sourceSeconds > 0)
        timing.kept = sourceSeconds;
    if (const Trim trim = TrimOf(options, sourceSeconds); trim.applies) {
        timing.start = trim.start;
        timing.kept = trim.kept;
    }
    timing.factor = SpeedFactorOf(options);
    return timing;
}

QList<SubtitleCue> Retimed(const QList<SubtitleCue>& cues, const SubtitleTiming& timing)
{
    QList<SubtitleCue> shown;
    for (SubtitleCue cue : cues) {
        // With start 10, kept 30 and factor 2, a cue at 8–12 becomes 0–2 and then 0–4. A cue at
        // 39–45 becomes 29–30 and then 58–60. A cue at 41–42 ends before it starts and is dropped.
        double start = cue.start - timing.start;
        double end = cue.end - timing.start;
        if (timing.kept >= 0)
            end = std::min(end, timing.kept);
        start = std::max(0.0, start);
        if (end - start < kShortestLine)
            continue;
        // The speed factor multiplies only after the cut, since the trim's times are in the
        // source.
        cue.start = start * timing.factor;
        cue.end = end * timing.factor;
        shown.append(cue);
    }
    return shown;
}

SubtitleStyle SubtitleStyleOf(const EditOptions& options, const QString& fontName)
{
    SubtitleStyle style;
    style.fontName = fontName;
    // Size is at least 1, outline and margin at least 0. The colour is the stored integer cast to
    // 32 bits, of which StyleLine uses the low 24.
    style.size = std::max(1.0, options.number(kSubtitleFileSize));
    style.colourBgr = static_cast<quint32>(options.value(kSubtitleFileColour).toLongLong());
    style.outline = std::max(0.0, options.number(kSubtitleFileOutline));
    style.margin = std::max(0.0, options.number(kSubtitleFileMargin));
    style.restyle = options.isTicked(kSubtitleFileRestyle);
    return style;
}

QString AssScript(const SubtitleFile& file, const QList<SubtitleCue>& cues, QSize picture,
                  const SubtitleStyle& style)
{
    static const QRegularExpression overrideTags(QStringLiteral(R"(\{\\[^}]*\})"));
    // A kept .ass header ignores the picture size and the style; both apply only when a new script
    // is written.
    const bool ownStyles = file.format == SubtitleFile::Format::Ass && !style.restyle;
    QString script;
    if (ownStyles) {
        script = file.assHeader;
        // Makes sure a blank line comes before [Events] when the header ends with a single line
        // break.
        if (!script.endsWith(QStringLiteral("\n\n")))
            script += u'\n';
        // The events in the order every reader takes (some read no other), whatever order
        // the file gave them in.
        script +=
            QStringLiteral("[Events]\nFormat: ") + kEventFields.join(QStringLiteral(", ")) + u'\n';
        for (const SubtitleCue& cue : cues) {
            QStringList values;
            for (const QString& field : kEventFields) {
                // Start and End always take the retimed times. Other fields come by name from the
                // cue's own fields; missing ones get "Default" for Style, empty for Name and
                // Effect, and "0" for the rest.
                const qsizetype given = file.assFields.indexOf(field);
                if (field == u"Start")
                    values << AssTime(cue.start);
                else if (field == u"End")
                    values << AssTime(cue.end);
                else if (given >= 0)
                    values << cue.fields.value(given);
                else
                    values << (field == u"Style"                        ? QStringLiteral("Default")
                               : field == u"Name" || field == u"Effect" ? QString()
                                                                        : QStringLiteral("0"));
            }
            script += QStringLiteral("Dialogue: ") + values.join(u',') + u'\n';
        }
        return script;
    }
    // A missing size is taken as 1920×1080.
    if (picture.isEmpty())
        picture = QSize(1920, 1080);
    // The script's own pixels: the picture's shape with its shorter side 1080.
    const int shorter = std::max(1, std::min(picture.width(), picture.height()));
    const double scale = 1080.0 / shorter;
    script = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: %1\nPlayResY: %2\n"
                            "ScaledBorderAndShadow: yes\nWrapStyle: 0\n\n[V4+ Styles]\n")
                 .arg(std::lround(picture.width() * scale))
                 .arg(std::lround(picture.height() * scale)) +
             kStyleFormat + StyleLine(QStringLiteral("Default"), style) +
             QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                            "MarginR, MarginV, Effect, Text\n");
    for (const SubtitleCue& cue : cues) {
        QString said = cue.text;
        // A restyled .ass line loses its override tags so the chosen style shows; SubRip and
        // WebVTT text goes through AssTextOf.
        if (file.format == SubtitleFile::Format::Ass)
            said.remove(overrideTags);
        else
            said = AssTextOf(said);
        script += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,%3\n")
                      .arg(AssTime(cue.start), AssTime(cue.end), said);
    }
    return script;
}

QString SrtText(const QList<SubtitleCue>& cues)
{
    static const QRegularExpression overrideTags(QStringLiteral(R"(\{\\[^}]*\})"));
    QString text;
    int number = 0;
    for (const SubtitleCue& cue : cues) {
        QString said = cue.text;
        // Non-empty fields mark an .ass cue: its tags are removed and its \N hard breaks become
        // real line breaks. Cues are numbered from 1.
        if (!cue.fields.isEmpty()) // an .ass line: its tags mean nothing to a text track
            said = said.remove(overrideTags).replace(QStringLiteral("\\N"), QStringLiteral("\n"));
        text += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                    .arg(++number)
                    .arg(SrtTime(cue.start), SrtTime(cue.end), said);
    }
    return text;
}

QString SubtitlesFilter(const QString& scriptPath, const QString& fontsFolder)
{
    QString filter = QStringLiteral("subtitles=filename=") + FilterValue(scriptPath);
    if (!fontsFolder.isEmpty())
        filter += QStringLiteral(":fontsdir=") + FilterValue(fontsFolder);
    return filter;
}

FontEntry SubtitleFileFont(const QString& name)
{
    // Scans the font folders on every call. An exact face name wins; otherwise FontSelection's
    // index is used, and value() gives an empty FontEntry when that index is out of range.
    const QList<FontEntry> fonts = ScanFonts(FontFolders());
    for (const FontEntry& font : fonts) {
        if (font.faceName == name)
            return font;
    }
    return fonts.value(FontSelection(fonts, name));
}

QString SubtitleTrackCodec(const QString& targetFormat)
{
    const QString format = targetFormat.toLower();
    // The mp4 family takes the mov_text codec; mkv copies the stream's codec. Any other format
    // gives empty, which SubtitleTrackProblem reports.
    if (format == u"mp4" || format == u"mov" || format == u"m4v")
        return QStringLiteral("mov_text");
    if (format == u"mkv")
        return QStringLiteral("copy");
    return {};
}

QString SubtitleTrackProblem(const EditOptions& options, const QString& targetFormat)
{
    // A problem is possible only when the subtitle file option is ticked and its mode is the text
    // that keeps lines as a track.
    if (!options.isTicked(kSubtitleFileBox) || options.value(kSubtitleFileMode) != u"保留为字幕轨")
        return {};
    if (!SubtitleTrackCodec(targetFormat).isEmpty())
        return {};
    return QCoreApplication::translate("SubtitleFiles",
                                       "%1 格式不能保存字幕轨：请选择 mp4、mov 或 mkv，"
                                       "或把字幕方式改为“烧录到画面”。")
        .arg(targetFormat.toUpper());
}

QString SubtitleLanguageOf(const QString& path)
{
    const QStringList parts = QFileInfo(path).fileName().toLower().split(u'.');
    // The parts between the video's name and the extension.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == u"zh" || part == u"chs" || part == u"cht" || part == u"chi" || part == u"zho" ||
            part == u"简体" || part == u"繁体" || part == u"中文")
            return QStringLiteral("chi");
        if (part == u"en" || part == u"eng")
            return QStringLiteral("eng");
    }
    return QStringLiteral("und");
}
