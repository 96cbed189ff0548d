#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The ffmpeg the tests run: the one the program would find.
QString TestToolPath();

// Runs ffmpeg directly (not through the code under test); returns its exit code.
int RunFfmpeg(const QStringList& arguments, QString* output = nullptr);

// A tiny clip made with the real tool: a test picture with a tone, H.264/AAC unless the
// extension asks for other codecs.
bool MakeClip(const QString& path, int seconds = 2, const QStringList& extraOutputArguments = {});

// What ffprobe says of a file: "format=...", "streams=..." and the like in key=value lines.
QString ProbeWithFfprobe(const QString& path, const QString& entries);
// What ffprobe prints on its standard output for the given arguments.
QString RunFfprobe(const QStringList& arguments);
// The length of a file's container in seconds, as ffprobe says it.
double SecondsOf(const QString& path);

// A clip of a black picture and silence, with one white picture and a 1 kHz beep at the same
// moment, to tell whether a result keeps picture and sound in step.
// Without a flash when flashAt is past the end; the sound may last longer than the picture.
bool MakeFlashAndBeep(const QString& path, double seconds, double flashAt,
                      const QString& size = "320x240", double soundSeconds = 0);
// When a file's first moving picture first turns white, and its sound first beeps, from a
// time on; -1 when never.
double FlashSecondsOf(const QString& path, double from = 0);
double BeepSecondsOf(const QString& path, double from = 0);
// Where a file's picture and its sound end, as ffprobe says (stream lengths, else the last
// packets).
double PictureSecondsOf(const QString& path);
double SoundSecondsOf(const QString& path);

// A temporary run directory that LANYING_HOME points to for the fixture's lifetime.
class RunDirectoryFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    QString runDirectory() const { return m_dir.path(); }
    // Writes the run directory's settings file (as the window would have saved it).
    bool writeSettings(const QByteArray& text) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};

// Everyday media made with the real tool, small: each returns the path made, or empty.
namespace Corpus {
QString PhoneClip(const QString& path);     // 320x176 coded, shown upright by a 90° flag
QString Vp9Webm(const QString& path);       // VP9 picture, Opus sound
QString Hevc10(const QString& path);        // 10-bit HEVC in Matroska
QString OddSize(const QString& path);       // 321x241 H.264
QString Silent(const QString& path);        // H.264 picture, no sound
QString Truncated(const QString& path);     // the first half of a 4 s Matroska file
QString SongWithCover(const QString& path); // mp3 with a cover picture
QString MidDamaged(const QString& path);    // an 8 s mp4 with noise over its middle bytes
} // namespace Corpus

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs lanying-cli with LANYING_HOME as it is set now.
CliRun RunCli(const QStringList& arguments, int terminateAfterMs = -1);

// Stands in for the tool in <run dir>/bin: runs the real one, then misbehaves on the runs that
// write a job's output (their output is a temporary ".lanying-" file).
enum class ToolMisbehaviour {
    DiskFull,  // prints the trailer error ffmpeg prints on a full disk, and exits 0
    Killed,    // is killed midway, as the out-of-memory killer does
    Slow,      // waits five seconds before it starts
    SlowToEnd, // does its work, then waits five seconds before it exits
};
void InstallToolWrapper(const QString& runDirectory, ToolMisbehaviour misbehaviour);
// The names of the files in a folder, hidden ones too.
QStringList FilesIn(const QString& folder);
// Whether tesseract with its Chinese data is here.
bool HaveChineseOcr();
// What the Chinese OCR reads in the picture at a moment (in the area "crop=…" gives): the bright
// text, spaces taken out.
QString ChineseTextAt(const QString& video, double seconds, const QString& crop);
// How many pixels of the picture at a moment (of the area "crop=…" gives, or all) are of the
// colour the test asks for (red, green, blue from 0 to 255).
int CountPixels(const QString& video, double seconds,
                const std::function<bool(int, int, int)>& like, const QString& crop = {});
// Every stream of a file, frame by frame, decoded: equal for the same pictures and sound; empty
// when there is no file.
QString HashOfStreams(const QString& file);
