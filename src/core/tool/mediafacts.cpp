/*
 * Reads facts about a media file from the tool's text output: a section's duration and streams,
 * the last progress time, the closing video size, and the lines that look like errors.
 * FactsOfSection splits the output into lines, finds the section by its first line and parses the
 * section's indented lines with regular expressions. Each stream line makes a StreamFacts, and
 * later rotation lines attach to the stream listed last. MediaFacts then answers questions over
 * those streams.
 */
#include "mediafacts.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

QStringList LinesOf(const QString& outputText)
{
    // Progress lines end with a lone carriage return.
    QString text = outputText;
    // Both kinds of line end become "\n" so that progress lines, which end in a lone "\r", split
    // apart; empty lines are dropped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n', Qt::SkipEmptyParts);
}

StreamFacts::Type TypeOf(const QString& word)
{
    if (word == u"Video")
        return StreamFacts::Type::Video;
    if (word == u"Audio")
        return StreamFacts::Type::Audio;
    if (word == u"Subtitle")
        return StreamFacts::Type::Subtitle;
    return StreamFacts::Type::Other;
}

MediaFacts FactsOfSection(const QString& outputText, const QString& sectionStart)
{
    // The patterns are compiled once per process. streamLine captures the type word, the codec and
    // the rest of the line; for example, "  Stream #0:0(und): Video: h264 (High), yuv420p,
    // 1920x1080" gives Video, h264 and " (High), yuv420p, 1920x1080".
    static const QRegularExpression streamLine(
        QStringLiteral(R"(^\s*Stream #\d+:\d+[^:]*: (\w+): (\w+)(.*)$)"));
    static const QRegularExpression size(QStringLiteral(R"(\b(\d{1,5})x(\d{1,5})\b)"));
    static const QRegularExpression pixelFormat(QStringLiteral(R"(, ([a-z0-9_]+)(\(|,|$))"));
    static const QRegularExpression matrix(
        QStringLiteral(R"(displaymatrix: rotation of (-?[\d.]+) degrees)"));
    static const QRegularExpression rotateTag(QStringLiteral(R"(^\s*rotate\s*:\s*(-?\d+))"));
    static const QRegularExpression duration(QStringLiteral(R"(^\s*Duration: ([^,]+),)"));

    MediaFacts facts;
    bool inside = false;
    bool header = false; // the section's first line, which names the file, goes on
    for (const QString& line : LinesOf(outputText)) {
        if (!inside) {
            // Only the first line starting with the section's text opens the section, and the loop
            // ends with that section. With no such line, described stays false and the facts are
            // empty.
            if (line.startsWith(sectionStart)) {
                inside = true;
                facts.described = true;
                // A first line that does not end in ':' means the file name goes on to the next
                // line, which is skipped as well.
                header = !line.endsWith(u':');
            }
            continue;
        }
        // A line break in the file's name breaks the first line ("from 'a" / "b.mp4':").
        if (header) {
            header = !line.endsWith(u':');
            continue;
        }
        // The section goes on as long as its lines are indented.
        if (!line.startsWith(u' '))
            break;
        if (const auto match = duration.match(line); match.hasMatch()) {
            // A duration that is not hours, minutes and seconds, such as "N/A", becomes -1.
            facts.durationSeconds = ClockTextToSeconds(match.captured(1).trimmed());
            continue;
        }
        if (const auto match = streamLine.match(line); match.hasMatch()) {
            StreamFacts stream;
            stream.type = TypeOf(match.captured(1));
            stream.codec = match.captured(2);
            const QString rest = match.captured(3);
            stream.attachedPicture = rest.contains(QStringLiteral("(attached pic)"));
            if (stream.type == StreamFacts::Type::Video) {
                // The codec's tag "(avc1 / 0x31637661)" stands before the format and size.
                QString described = rest;
                // Removing the codec tag first keeps a tag number such as "0x0021" from being read
                // as a size of 0 by 21.
                described.remove(
                    QRegularExpression(QStringLiteral(R"(\([^()]*/ 0x[0-9A-Fa-f]+\))")));
                // The first WxH with one to five digits on each side is taken as the coded size.
                if (const auto sizeMatch = size.match(described); sizeMatch.hasMatch())
                    stream.codedSize =
                        QSize(sizeMatch.captured(1).toInt(), sizeMatch.captured(2).toInt());
                // The pixel format is the first lower-case word after ", " that ends at '(', ','
                // or the line end; for example, "yuv420p" in ", yuv420p(tv, bt709), 1920x1080".
                if (const auto formatMatch = pixelFormat.match(described); formatMatch.hasMatch())
                    stream.pixelFormat = formatMatch.captured(1);
                // The rate is kept as written, trailing 'k' included; exactFrameRate turns such a
                // rate away.
                static const QRegularExpression rate(QStringLiteral(R"(, ([\d.]+k?) fps)"));
                if (const auto rateMatch = rate.match(described); rateMatch.hasMatch())
                    stream.frameRate = rateMatch.captured(1);
            }
            if (stream.type == StreamFacts::Type::Audio) {
                // For example, ", 48000 Hz, stereo, fltp" gives 48000 and, through ChannelsOf, 2
                // channels.
                static const QRegularExpression rate(QStringLiteral(R"(, (\d+) Hz, ([^,]+))"));
                if (const auto rateMatch = rate.match(rest); rateMatch.hasMatch()) {
                    stream.sampleRate = rateMatch.captured(1).toInt();
                    stream.channels = ChannelsOf(rateMatch.captured(2).trimmed());
                }
            }
            facts.streams << stream;
            continue;
        }
        // Lines that come before the first stream have no stream to belong to and are skipped.
        if (facts.streams.isEmpty())
            continue;
        // Rotation applies to the stream listed last, and a later rotation line overwrites an
        // earlier one. For example, a display matrix of -90.00 degrees gives -90.
        if (const auto match = matrix.match(line); match.hasMatch())
            facts.streams.last().rotationDegrees =
                static_cast<int>(std::lround(match.captured(1).toDouble()));
        else if (const auto tag = rotateTag.match(line); tag.hasMatch())
            facts.streams.last().rotationDegrees = tag.captured(1).toInt();
    }
    return facts;
}

} // namespace

int ChannelsOf(const QString& layout)
{
    static const QHash<QString, int> named{
        {"mono", 1}, {"stereo", 2}, {"2.1", 3}, {"3.0", 3}, {"quad", 4},      {"4.0", 4},
        {"5.0", 5},  {"5.1", 6},    {"6.1", 7}, {"7.1", 8}, {"hexagonal", 6}, {"octagonal", 8}};
    // Only the part before any '(' is looked up, so "5.1(side)" counts as 6. Otherwise a leading
    // "N channels" gives N, and anything else gives 0.
    const QString base = layout.section(u'(', 0, 0);
    if (named.contains(base))
        return named.value(base);
    static const QRegularExpression counted(QStringLiteral(R"(^(\d+) channels)"));
    if (const auto match = counted.match(layout); match.hasMatch())
        return match.captured(1).toInt();
    return 0;
}

QSize StreamFacts::displaySize() const
{
    // Any rotation is first brought into 0..359, so -90 gives 270 and width and height are
    // swapped; for example, 1920x1080 at -90 shows as 1080x1920.
    const int quarter = ((rotationDegrees % 360) + 360) % 360;
    if (quarter == 90 || quarter == 270)
        return codedSize.transposed();
    return codedSize;
}

QString StreamFacts::exactFrameRate() const
{
    // The tool rounds the NTSC rates to two decimals when it describes a stream.
    static const QHash<QString, QString> ntsc{
        {QStringLiteral("23.98"), QStringLiteral("24000/1001")},
        {QStringLiteral("29.97"), QStringLiteral("30000/1001")},
        {QStringLiteral("59.94"), QStringLiteral("60000/1001")}};
    // An empty rate, or one ending in 'k', gives empty. Other rates pass through unchanged unless
    // they are one of the three rounded NTSC rates; for example, "29.97" becomes "30000/1001".
    if (frameRate.isEmpty() || frameRate.endsWith(u'k'))
        return {};
    return ntsc.value(frameRate, frameRate);
}

const StreamFacts* MediaFacts::firstVideo() const
{
    // The returned pointer points into streams and stays valid only while this object and its list
    // are unchanged.
    for (const StreamFacts& stream : streams) {
        if (stream.isMovingVideo())
            return &stream;
    }
    return nullptr;
}

const StreamFacts* MediaFacts::firstAudio() const
{
    for (const StreamFacts& stream : streams) {
        if (stream.type == StreamFacts::Type::Audio)
            return &stream;
    }
    return nullptr;
}

bool MediaFacts::hasAudio() const
{
    return audioCount() > 0;
}

int MediaFacts::audioCount() const
{
    int count = 0;
    for (const StreamFacts& stream : streams)
        count += stream.type == StreamFacts::Type::Audio ? 1 : 0;
    return count;
}

QStringList MediaFacts::subtitleCodecs() const
{
    QStringList codecs;
    for (const StreamFacts& stream : streams) {
        if (stream.type == StreamFacts::Type::Subtitle)
            codecs << stream.codec;
    }
    return codecs;
}

MediaFacts InputFactsOf(const QString& outputText)
{
    // Only the section that starts with "Input #0" is read.
    return FactsOfSection(outputText, QStringLiteral("Input #0"));
}

MediaFacts OutputFactsOf(const QString& outputText)
{
    return FactsOfSection(outputText, QStringLiteral("Output #0"));
}

double ClockTextToSeconds(const QString& text)
{
    // The text needs exactly three colon-separated numbers. For example, "01:02:03.50" gives
    // 3723.5, while "N/A" or "02:03" give -1.
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        return -1;
    bool hoursOk = false;
    bool minutesOk = false;
    bool secondsOk = false;
    const double hours = parts[0].toDouble(&hoursOk);
    const double minutes = parts[1].toDouble(&minutesOk);
    const double seconds = parts[2].toDouble(&secondsOk);
    if (!hoursOk || !minutesOk || !secondsOk)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

double LastTimeSecondsOf(const QString& outputText)
{
    // Every match is converted and the last one wins, so the result is the latest progress time;
    // -1 when there is none.
    static const QRegularExpression time(QStringLiteral(R"(time=\s*(\d+:\d+:\d+(\.\d+)?))"));
    double last = -1;
    auto matches = time.globalMatch(outputText);
    while (matches.hasNext())
        last = ClockTextToSeconds(matches.next().captured(1));
    return last;
}

qint64 VideoKilobytesOf(const QString& outputText)
{
    // Matches the closing statistics written with kB, KB or KiB; for example, "video:1234kB
    // audio:" gives 1234. It gives -1 when that line is absent.
    static const QRegularExpression closing(QStringLiteral(R"(video:\s*(\d+)[kK]i?B audio:)"));
    const auto match = closing.match(outputText);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QStringList ErrorLinesOf(const QString& outputText)
{
    // A case-insensitive substring search for any of these words, so "Errors" and "Unsupported
    // codec" both qualify.
    static const QRegularExpression error(
        QStringLiteral("error|failed|invalid|no such|not found|unable|cannot|could not|"
                       "partial file|prematurely|corrupt|not supported|unsupported|denied|"
                       "no space|unknown|incompatible|not allowed"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString& line : LinesOf(outputText)) {
        // Progress lines, and the banner's build switches ("--disable-...").
        if (line.startsWith(QStringLiteral("frame=")) || line.startsWith(QStringLiteral("size=")) ||
            line.trimmed().startsWith(QStringLiteral("configuration:")))
            continue;
        // Matching lines are kept trimmed, in output order.
        if (line.contains(error))
            lines << line.trimmed();
    }
    return lines;
}
