#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EditOptions;
class ToolRunner;

// How a job's outputs are encoded when the user asks for it: which encoder, at what quality or
// size, how fast, and how loud. "自动" keeps each job's own way (a copy where it can, its
// encoder's defaults where it must).
struct OutputSettings
{
    enum class Codec { Auto, Copy, H264, H265, H264Hardware, H265Hardware };
    enum class Quality { ConstantQuality, Bitrate, TargetSize };
    enum class Speed { Fast, Balanced, Best };

    Codec codec = Codec::Auto;
    Quality quality = Quality::ConstantQuality;
    int crf = 23;
    int videoKbps = 2500;
    double targetMegabytes = 25;
    Speed speed = Speed::Balanced;
    int audioKbps = 128;
    bool loudness = false;
    double lufs = -14;    // integrated loudness aimed at
    double truePeak = -1; // dBTP, never above

    bool reencodesVideo() const { return codec != Codec::Auto && codec != Codec::Copy; }
    bool hardware() const { return codec == Codec::H264Hardware || codec == Codec::H265Hardware; }
    // Whether anything differs from each job's own way.
    bool asked() const { return codec != Codec::Auto || loudness; }
    bool h265() const { return codec == Codec::H265 || codec == Codec::H265Hardware; }
};

// The settings as the edit options hold them (the output group is kept with them).
OutputSettings OutputSettingsOf(const EditOptions& options);

// A hardware encoder of this machine, as a one-second test encode found it.
struct HardwareEncoder
{
    QString name;  // "h264_vaapi"
    QString label; // "VAAPI"
    bool works = false;
    QString reason; // why it does not, in the tool's words
};
// Tries each hardware encoder once per run of the program (a second of test picture each).
const QList<HardwareEncoder>& HardwareEncoders(ToolRunner& runner);
// The first working hardware encoder for H.264 (or H.265); empty when there is none.
QString WorkingHardwareEncoder(ToolRunner& runner, bool h265, QString* why = nullptr);

// The arguments of the picture's encode (after the input and the filters): the encoder, its
// speed and its quality. `encoder` is the hardware encoder chosen, or empty for the processor.
// For a two-pass encode to a target size, `videoKbps` is the bitrate worked out and `pass` 1 or
// 2 with its log file; 0 otherwise.
QStringList VideoEncodeArguments(const OutputSettings& settings, const QString& encoder,
                                 const QString& container, int videoKbps = 0, int pass = 0,
                                 const QString& passLog = {});
// The arguments of the sound's encode at the bitrate: AAC, or what an mp3 or wmv target holds.
QStringList AudioEncodeArguments(const OutputSettings& settings, const QString& container);
// The picture's bitrate that makes a file of the target size: what is left of the size after
// the sound, over the length, with a little room for the container.
int TargetVideoKbps(double targetMegabytes, double seconds, int audioKbps);
// A megabyte of a target size: as file managers and upload limits count it.
inline constexpr double kBytesPerMegabyte = 1000 * 1000;
// A measured loudness at or below this is silence (or a sound too short to measure).
inline constexpr double kSilenceLufs = -60;

// What the measuring run of loudnorm said of a sound.
struct LoudnessMeasure
{
    bool valid = false;
    double integrated = 0; // LUFS
    double truePeak = 0;   // dBTP
    double range = 0;      // LU
    double threshold = 0;
    double offset = 0;
};
// The measuring run's arguments for a file, and what its console says.
// The measure is made toward the same target as the correction (its offset depends on it).
QStringList LoudnessMeasureArguments(const OutputSettings& settings, const QString& input);
LoudnessMeasure ParseLoudnessMeasure(const QString& consoleText);
// The correcting filter for a measured sound: one gain to the target, with a limiter where the
// gain would lift the peaks over the ceiling.
// A second try after a result that missed: `extraGain` more decibels, the limiter at `limitDb`
// (below 0; by default a decibel under the ceiling).
QString LoudnessFilter(const OutputSettings& settings, const LoudnessMeasure& measured,
                       double extraGain = 0, double limitDb = 0);

// The loudness of a finished file as ebur128 measures it: integrated LUFS and true peak.
struct Loudness
{
    bool valid = false;
    double integrated = 0;
    double truePeak = 0;
};
Loudness MeasureLoudness(ToolRunner& runner, const QString& path);
// Whether a file's loudness is what was asked (±1 LU, the peak not above the ceiling plus a
// little for the measure's own error); the problem in the user's words, or empty.
QString LoudnessProblem(const OutputSettings& settings, const Loudness& loudness);

// A one-line summary of the settings ("H.264，恒定质量 23，均衡，响度 -14 LUFS").
QString OutputSummary(const OutputSettings& settings);
