/*
 * Turns the edit options into OutputSettings and builds the encoder's argument pieces from them:
 * the picture and sound encoders, the bitrate that fits a target size, and the loudness filter.
 * Hardware encoders are probed once, by encoding a one-second test pattern through the runner, and
 * WorkingHardwareEncoder picks the first working one of the wanted codec. Loudness takes two
 * measurements. ParseLoudnessMeasure reads loudnorm's JSON from a measuring run, and
 * LoudnessFilter turns it into one gain with an optional limiter. MeasureLoudness and
 * LoudnessProblem then check the finished file against the target.
 */
#include "outputsettings.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "tool/textops.h"
#include "tool/toolrunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace EditControl;

// Each choice is mapped by its position in its choice list. A value the list lacks (indexOf gives
// −1) becomes the first codec and the first quality, but speed 1. A loudness target that does not
// parse becomes −14, and others are clamped, so −80 becomes −70. The audio bitrate is at least 32.
// The true peak is not set here.
OutputSettings OutputSettingsOf(const EditOptions& options)
{
    OutputSettings settings;
    const int codec = static_cast<int>(
        EditOptions::ChoiceItems(kOutputCodec).indexOf(options.value(kOutputCodec)));
    settings.codec = static_cast<OutputSettings::Codec>(std::max(0, codec));
    const int quality = static_cast<int>(
        EditOptions::ChoiceItems(kOutputQuality).indexOf(options.value(kOutputQuality)));
    settings.quality = static_cast<OutputSettings::Quality>(std::max(0, quality));
    const int speed = static_cast<int>(
        EditOptions::ChoiceItems(kOutputSpeed).indexOf(options.value(kOutputSpeed)));
    settings.speed = static_cast<OutputSettings::Speed>(speed < 0 ? 1 : speed);
    settings.crf = static_cast<int>(std::lround(options.number(kOutputCrf)));
    settings.videoKbps = static_cast<int>(std::lround(options.number(kOutputBitrate)));
    settings.targetMegabytes = options.number(kOutputTargetSize);
    settings.audioKbps = std::max(32, static_cast<int>(options.number(kOutputAudioBitrate)));
    settings.loudness = options.isTicked(kLoudnessBox);
    const double lufs = ParseNumber(options.value(kLoudnessTarget));
    settings.lufs = std::isnan(lufs) ? -14 : std::clamp(lufs, -70.0, -5.0);
    return settings;
}

namespace {

struct Candidate
{
    const char* name;
    const char* label;
    bool h265;
};
// The order is the preference: NVENC, then QSV, then VAAPI, for each codec.
const Candidate kCandidates[] = {
    {"h264_nvenc", "NVENC", false}, {"h264_qsv", "QSV", false}, {"h264_vaapi", "VAAPI", false},
    {"hevc_nvenc", "NVENC", true},  {"hevc_qsv", "QSV", true},  {"hevc_vaapi", "VAAPI", true},
};

bool IsVaapi(const QString& encoder)
{
    return encoder.endsWith(QStringLiteral("_vaapi"));
}

// The device and upload a VAAPI encoder needs before its input.
QStringList HardwareInputArguments(const QString& encoder)
{
    if (IsVaapi(encoder))
        return {QStringLiteral("-vaapi_device"), QStringLiteral("/dev/dri/renderD128")};
    return {};
}

} // namespace

// The mutex lets concurrent callers share one probe and one list. Every candidate is recorded,
// working or not, with a reason when it fails.
const QList<HardwareEncoder>& HardwareEncoders(ToolRunner& runner)
{
    // Found once per run of the program; a probe cut short (the program closing) is not kept.
    static std::mutex mutex;
    static bool found = false;
    static QList<HardwareEncoder> encoders;
    std::lock_guard lock(mutex);
    // The list is cleared first, because a probe cut short leaves found false and the next call
    // probes again from scratch.
    if (!found) {
        encoders.clear();
        for (const Candidate& candidate : kCandidates) {
            HardwareEncoder encoder{QString::fromLatin1(candidate.name),
                                    QString::fromLatin1(candidate.label)};
            // Without the render device, a VAAPI candidate is marked as not working without
            // running the tool.
            if (IsVaapi(encoder.name) &&
                !QFileInfo::exists(QStringLiteral("/dev/dri/renderD128"))) {
                encoder.reason = QCoreApplication::translate("OutputSettings",
                                                             "没有显卡设备 /dev/dri/renderD128");
                encoders << encoder;
                continue;
            }
            // The device goes before the input, and the upload filter goes after it, as VAAPI
            // needs. The one-second 320×240 test source is encoded into the null muxer, so only
            // success or failure counts.
            QStringList arguments = HardwareInputArguments(encoder.name);
            arguments << QStringLiteral("-hide_banner") << QStringLiteral("-f")
                      << QStringLiteral("lavfi") << QStringLiteral("-i")
                      << QStringLiteral("testsrc2=size=320x240:rate=25:duration=1");
            if (IsVaapi(encoder.name))
                arguments << QStringLiteral("-vf") << QStringLiteral("format=nv12,hwupload");
            arguments << QStringLiteral("-c:v") << encoder.name << QStringLiteral("-f")
                      << QStringLiteral("null") << QStringLiteral("-");
            const RunResult result = runner.RunTool(arguments);
            encoder.works = result.succeeded();
            if (!encoder.works) {
                // The tool's last words say why (no device, no driver, no such encoder).
                QStringList lines = result.outputText.split(u'\n', Qt::SkipEmptyParts);
                // Indented lines and the tool's generic closing failure lines are dropped, so that
                // the last remaining line is the specific cause. With nothing left, a general
                // reason is used.
                lines.removeIf([](const QString& line) {
                    return line.startsWith(QStringLiteral("  ")) ||
                           line.contains(QStringLiteral("Conversion failed")) ||
                           line.contains(QStringLiteral("Error while"));
                });
                encoder.reason = lines.isEmpty()
                                     ? QCoreApplication::translate("OutputSettings", "测试编码失败")
                                     : lines.last().trimmed();
            }
            encoders << encoder;
        }
        // If a stop was requested while probing, the results may come from runs that were cut
        // short, so they are not cached.
        found = !runner.stopToken().endRequested();
    }
    return encoders;
}

// Walks the candidates of the wanted codec in preference order and finds each one's entry in the
// cached list. It returns the first that works. Otherwise it gathers "label：reason" for each
// candidate and joins them into *why (when given). An empty return means the processor encoder
// should be used.
QString WorkingHardwareEncoder(ToolRunner& runner, bool h265, QString* why)
{
    QStringList reasons;
    for (const Candidate& candidate : kCandidates) {
        if (candidate.h265 != h265)
            continue;
        for (const HardwareEncoder& encoder : HardwareEncoders(runner)) {
            if (encoder.name != QLatin1String(candidate.name))
                continue;
            if (encoder.works)
                return encoder.name;
            reasons << encoder.label + QCoreApplication::translate("OutputSettings", "：") +
                           encoder.reason;
        }
    }
    if (why)
        *why = reasons.join(QCoreApplication::translate("OutputSettings", "；"));
    return {};
}

// An empty encoder means libx264 or libx265. Speed indexes a three-entry preset table, so it must
// be 0, 1 or 2. A positive videoKbps (such as a target-size bitrate) overrides settings.videoKbps.
// Both the bitrate and the target-size qualities count as "by rate". Example: no encoder, H.264,
// speed 1, constant quality, crf 23 gives -c:v libx264 -preset medium -crf 23 -pix_fmt yuv420p.
QStringList VideoEncodeArguments(const OutputSettings& settings, const QString& encoder,
                                 const QString& container, int videoKbps, int pass,
                                 const QString& passLog)
{
    const bool h265 = settings.h265();
    QStringList arguments{QStringLiteral("-c:v")};
    const int speed = static_cast<int>(settings.speed);
    const int kbps = videoKbps > 0 ? videoKbps : settings.videoKbps;
    const bool byRate = settings.quality != OutputSettings::Quality::ConstantQuality;
    // How each encoder is told its speed (none for VAAPI) and its constant quality.
    static const char* const x26xPresets[] = {"veryfast", "medium", "slow"};
    static const char* const nvencPresets[] = {"p1", "p4", "p7"};
    // Stays null for any encoder other than software, NVENC or QSV, such as VAAPI, so no -preset
    // is passed.
    const char* const* presets = nullptr;
    const QString crf = QString::number(settings.crf);
    QStringList quality;
    if (encoder.isEmpty()) {
        arguments << (h265 ? QStringLiteral("libx265") : QStringLiteral("libx264"));
        presets = x26xPresets;
        quality = {QStringLiteral("-crf"), crf};
    } else if (encoder.endsWith(QStringLiteral("_nvenc"))) {
        arguments << encoder;
        presets = nvencPresets;
        // Constant quality with no bitrate ceiling of its own.
        quality = {QStringLiteral("-rc"),  QStringLiteral("vbr"), QStringLiteral("-cq"), crf,
                   QStringLiteral("-b:v"), QStringLiteral("0")};
    } else if (encoder.endsWith(QStringLiteral("_qsv"))) {
        arguments << encoder;
        presets = x26xPresets;
        quality = {QStringLiteral("-global_quality"), crf};
    } else {
        arguments << encoder;
        quality = {QStringLiteral("-qp"), crf};
    }
    if (presets)
        arguments << QStringLiteral("-preset") << QString::fromLatin1(presets[speed]);
    if (byRate)
        arguments << QStringLiteral("-b:v") << QStringLiteral("%1k").arg(kbps);
    else
        arguments << quality;
    // Two-pass options go only to the software encoders. libx264 takes them as -pass and
    // -passlogfile, libx265 inside -x265-params as pass and stats. Hardware encoders get none,
    // even with pass > 0.
    if (encoder.isEmpty() && pass > 0 && !h265)
        arguments << QStringLiteral("-pass") << QString::number(pass)
                  << QStringLiteral("-passlogfile") << passLog;
    if (encoder.isEmpty() && h265) {
        QString parameters = QStringLiteral("log-level=error");
        if (pass > 0)
            parameters += QStringLiteral(":pass=%1:stats=%2").arg(pass).arg(passLog);
        arguments << QStringLiteral("-x265-params") << parameters;
    }
    // Only the software encoders are forced to 8-bit 4:2:0 here.
    if (encoder.isEmpty())
        arguments << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    // Players of MP4 and MOV find H.265 by this tag.
    if (h265 && (container == u"mp4" || container == u"mov"))
        arguments << QStringLiteral("-tag:v") << QStringLiteral("hvc1");
    return arguments;
}

QStringList AudioEncodeArguments(const OutputSettings& settings, const QString& container)
{
    // mp3 gets libmp3lame and wmv gets wmav2; every other container, mp4 included, gets AAC.
    const QString codec = container == u"mp3" ? QStringLiteral("libmp3lame")
                                              : (container == u"wmv" ? QStringLiteral("wmav2")
                                                                     : QStringLiteral("aac"));
    return {QStringLiteral("-c:a"), codec, QStringLiteral("-b:a"),
            QStringLiteral("%1k").arg(settings.audioKbps)};
}

int TargetVideoKbps(double targetMegabytes, double seconds, int audioKbps)
{
    if (seconds <= 0)
        return 0;
    // A megabyte as file managers and upload limits count it (1,000,000 bytes); 3 % for the
    // container and the rate control's swing.
    const double totalKbits = targetMegabytes * kBytesPerMegabyte * 8 / 1000 * 0.97;
    return std::max(50, static_cast<int>(totalKbits / seconds) - audioKbps);
}

// Runs loudnorm only to measure. Its JSON report holds the input's loudness, true peak, range,
// threshold and offset, and the decoded sound is discarded. -vn skips decoding the picture.
QStringList LoudnessMeasureArguments(const OutputSettings& settings, const QString& input)
{
    return {QStringLiteral("-hide_banner"),
            QStringLiteral("-nostats"),
            QStringLiteral("-i"),
            input,
            QStringLiteral("-vn"),
            QStringLiteral("-af"),
            QStringLiteral("loudnorm=I=%1:TP=%2:LRA=20:print_format=json")
                .arg(NumberText(settings.lufs), NumberText(settings.truePeak)),
            QStringLiteral("-f"),
            QStringLiteral("null"),
            QStringLiteral("-")};
}

// The report is the last braces-enclosed block of the console text, so the last { and } are taken.
// Missing or misordered braces, or an empty object, give an invalid measure.
LoudnessMeasure ParseLoudnessMeasure(const QString& consoleText)
{
    LoudnessMeasure measure;
    const qsizetype open = consoleText.lastIndexOf(QStringLiteral("{"));
    const qsizetype close = consoleText.lastIndexOf(QStringLiteral("}"));
    if (open < 0 || close < open)
        return measure;
    const QJsonObject json =
        QJsonDocument::fromJson(consoleText.mid(open, close - open + 1).toUtf8()).object();
    // loudnorm writes its values as strings. "-inf" reads as −99, silence, and "inf" as 0, neither
    // counting as a failure. Any other text that is not a finite number marks the whole measure
    // invalid.
    const auto number = [&](const char* key, bool* ok) {
        const QString text = json.value(QLatin1String(key)).toString().trimmed();
        if (text == u"-inf" || text == u"inf")
            return text.startsWith(u'-') ? -99.0 : 0.0; // silence, which nothing moves
        const double value = ParseNumber(text);
        if (std::isnan(value) || std::isinf(value))
            *ok = false;
        return value;
    };
    bool ok = !json.isEmpty();
    measure.integrated = number("input_i", &ok);
    measure.truePeak = number("input_tp", &ok);
    measure.range = number("input_lra", &ok);
    measure.threshold = number("input_thresh", &ok);
    measure.offset = number("target_offset", &ok);
    measure.valid = ok;
    return measure;
}

// Example: a target of −14, a measured −20 and no extra gain give volume=6dB. With the target peak
// at −1 and a measured peak of −3, the peak would reach 3, so a limiter is added. A limitDb of −2
// gives a limit of 10^(−0.1) ≈ 0.7943.
QString LoudnessFilter(const OutputSettings& settings, const LoudnessMeasure& measured,
                       double extraGain, double limitDb)
{
    // Silence (or next to it) is not raised into noise.
    if (measured.integrated <= kSilenceLufs)
        return QStringLiteral("anull");
    // The whole file moves by one gain: its own dynamics stay as they are. Where that gain
    // would push the peaks over the ceiling, a limiter holds them under it (a decibel below,
    // for the peaks between samples); short peaks barely move the loudness. (loudnorm's own
    // fallback, its dynamic mode, misses the target on clips of a few seconds.)
    const double gain = settings.lufs - measured.integrated + extraGain;
    const QString volume =
        QStringLiteral("volume=%1dB").arg(NumberText(std::round(gain * 100) / 100));
    // A ceiling at or above 0 dB is replaced by the default one, a decibel under the target peak.
    if (limitDb >= 0)
        limitDb = settings.truePeak - 1;
    // Volume alone is enough only while the raised peak stays at or under the target and no
    // earlier try lowered the ceiling below its default.
    if (measured.truePeak + gain <= settings.truePeak && limitDb >= settings.truePeak - 1)
        return volume;
    // The linear limit is clamped between 0.0625 (about −24 dB) and 1.0 (0 dB).
    const double limit = std::clamp(std::pow(10.0, limitDb / 20), 0.0625, 1.0);
    return volume + QStringLiteral(",alimiter=limit=%1:level=false:latency=true")
                        .arg(NumberText(std::round(limit * 10000) / 10000));
}

// ebur128 prints running values and then a summary. Only the text after the last "Summary:" is
// searched, so the integrated loudness and true peak are the whole file's. A failed run or a
// missing value gives an invalid result, and "-inf" becomes negative infinity.
Loudness MeasureLoudness(ToolRunner& runner, const QString& path)
{
    const RunResult result = runner.RunTool(
        {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-i"), path,
         QStringLiteral("-vn"), QStringLiteral("-af"), QStringLiteral("ebur128=peak=true"),
         QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    Loudness loudness;
    const qsizetype summary = result.outputText.lastIndexOf(QStringLiteral("Summary:"));
    if (!result.succeeded() || summary < 0)
        return loudness;
    const QString text = result.outputText.mid(summary);
    static const QRegularExpression integrated(QStringLiteral(R"(I:\s+(-?[\d.]+|-inf) LUFS)"));
    static const QRegularExpression peak(QStringLiteral(R"(Peak:\s+(-?[\d.]+|-inf) dBFS)"));
    const QRegularExpressionMatch i = integrated.match(text);
    const QRegularExpressionMatch p = peak.match(text);
    if (!i.hasMatch() || !p.hasMatch())
        return loudness;
    loudness.integrated = i.captured(1) == u"-inf" ? -INFINITY : i.captured(1).toDouble();
    loudness.truePeak = p.captured(1) == u"-inf" ? -INFINITY : p.captured(1).toDouble();
    loudness.valid = true;
    return loudness;
}

QString LoudnessProblem(const OutputSettings& settings, const Loudness& loudness)
{
    if (!loudness.valid)
        return QCoreApplication::translate("OutputSettings", "无法测量新视频的响度");
    if (loudness.integrated <= kSilenceLufs)
        return {}; // silence stays silence
    if (std::abs(loudness.integrated - settings.lufs) > 1.0)
        return QCoreApplication::translate("OutputSettings", "响度为 %1 LUFS，目标是 %2 LUFS")
            .arg(NumberText(std::round(loudness.integrated * 10) / 10), NumberText(settings.lufs));
    // The measure of a true peak between samples is an estimate: half a decibel of room.
    if (loudness.truePeak > settings.truePeak + 0.5)
        return QCoreApplication::translate("OutputSettings", "真峰值为 %1 dBTP，超过了 %2 dBTP")
            .arg(NumberText(std::round(loudness.truePeak * 10) / 10),
                 NumberText(settings.truePeak));
    return {};
}

// The codec word always comes first. Quality and speed appear only when the picture is encoded
// again, and loudness only when it is on. A codec or speed outside its list gives an empty word.
QString OutputSummary(const OutputSettings& settings)
{
    // Shown in the window, in its language.
    const auto shown = &EditOptions::ShownWord;
    QStringList parts;
    const QStringList codecs = EditOptions::ChoiceItems(kOutputCodec);
    parts << shown(codecs.value(static_cast<int>(settings.codec)));
    if (settings.reencodesVideo()) {
        switch (settings.quality) {
        case OutputSettings::Quality::ConstantQuality:
            parts << QCoreApplication::translate("OutputSummary", "恒定质量 %1").arg(settings.crf);
            break;
        case OutputSettings::Quality::Bitrate:
            parts << QStringLiteral("%1 kbit/s").arg(settings.videoKbps);
            break;
        case OutputSettings::Quality::TargetSize:
            parts << QCoreApplication::translate("OutputSummary", "不超过 %1 MB")
                         .arg(NumberText(settings.targetMegabytes));
            break;
        }
        parts << shown(
            EditOptions::ChoiceItems(kOutputSpeed).value(static_cast<int>(settings.speed)));
    }
    if (settings.loudness)
        parts << QCoreApplication::translate("OutputSummary", "响度 %1 LUFS")
                     .arg(NumberText(settings.lufs));
    return parts.join(QCoreApplication::translate("OutputSummary", "，"));
}
