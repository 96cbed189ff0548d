#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// What the tool says about the streams of an input or an output, read from its own output
// text (the description it prints before it starts working).
struct StreamFacts
{
    enum class Type { Video, Audio, Subtitle, Other };

    Type type = Type::Other;
    QString codec;
    bool attachedPicture = false; // a cover picture, not a moving picture
    QSize codedSize;
    QString pixelFormat;
    int rotationDegrees = 0; // as the display matrix or the "rotate" tag says, 0 when none
    QString frameRate;       // as the tool writes it ("25", "29.97"), empty when not said
    int sampleRate = 0;      // of a sound, in Hz; 0 when not said
    int channels = 0;        // of a sound; 0 when not said

    bool isMovingVideo() const { return type == Type::Video && !attachedPicture; }
    // The size the picture is shown at: the coded size, turned by a quarter rotation.
    QSize displaySize() const;
    // The rate as a filter takes it ("30000/1001" for the tool's rounded "29.97"); empty when
    // the tool said none or no plain rate ("1k").
    QString exactFrameRate() const;
};

struct MediaFacts
{
    bool described = false;      // the tool described such a section at all
    double durationSeconds = -1; // -1 when the tool named none (or N/A)
    QList<StreamFacts> streams;

    const StreamFacts* firstVideo() const; // the first moving picture, or null
    bool hasVideo() const { return firstVideo() != nullptr; }
    bool hasAudio() const;
    const StreamFacts* firstAudio() const; // or null
    int audioCount() const;
    QStringList subtitleCodecs() const;
};

// The channels of a layout as the tool names it ("stereo", "5.1(side)", "3 channels"); 0 when
// it is not one it knows.
int ChannelsOf(const QString& layout);
// The first input the tool described ("Input #0").
MediaFacts InputFactsOf(const QString& outputText);
// The first output the tool described ("Output #0").
MediaFacts OutputFactsOf(const QString& outputText);

// How far the tool got: the last "time=" it printed, in seconds with fractions; -1 when none.
double LastTimeSecondsOf(const QString& outputText);
// The amount of video the closing statistics line counts ("video:123kB"); -1 without that line.
qint64 VideoKilobytesOf(const QString& outputText);
// The tool's own lines that report an error, in order, without progress lines.
QStringList ErrorLinesOf(const QString& outputText);
// Seconds of a time text "HH:MM:SS.ff" (fields of any width); -1 when it is not one.
double ClockTextToSeconds(const QString& text);
