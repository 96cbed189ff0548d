#include "outputencode.h"

#include "tool/fileops.h"
#include "tool/textops.h"
#include "tool/toolcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

bool OutputEncode::needed() const
{
    return (settings.reencodesVideo() && hasVideo && !videoEncoded) ||
           (settings.loudness && hasSound);
}

bool EncodeForOutput(CheckedRuns& runs, const OutputEncode& job, const QString& input,
                     const QString& output, QStringList* notes, const ProgressCallback& progress)
{
    const OutputSettings& out = job.settings;
    ToolRunner& runner = runs.runner();
    const QStringList options = SplitCommandLine(job.globalToolOptions);
    const bool encodeVideo = out.reencodesVideo() && job.hasVideo && !job.videoEncoded;
    const bool loudness = out.loudness && job.hasSound;
    const bool targetSize = encodeVideo && out.quality == OutputSettings::Quality::TargetSize;
    // The two passes keep their log in a folder of their own (a name the encoder's options can
    // hold, whatever the output's folder is called), gone with the encode.
    const QTemporaryDir passes;
    const QString passLog = passes.filePath(QStringLiteral("pass"));
    if (targetSize && job.seconds <= 0) {
        runs.fail(
            OutputFault::NotAsAsked,
            QCoreApplication::translate("OutputEncode", "不知道视频的长度，无法按目标大小编码"));
        return false;
    }

    // The sound: measured first and moved to the target loudness by one gain, or encoded at
    // the bitrate asked, or kept.
    LoudnessMeasure measure;
    if (loudness) {
        const RunResult measured = runner.RunTool(options + LoudnessMeasureArguments(out, input));
        measure = ParseLoudnessMeasure(measured.outputText);
        if (!measure.valid) {
            runs.restore(measured,
                         {OutputFault::NotAsAsked,
                          QCoreApplication::translate("OutputEncode", "无法测量声音的响度")});
            return false;
        }
    }
    double extraGain = 0;
    double limitDb = out.truePeak - 1;
    QStringList audio;
    const auto setAudio = [&] {
        audio.clear();
        if (loudness)
            audio << QStringLiteral("-af") << LoudnessFilter(out, measure, extraGain, limitDb)
                  << AudioEncodeArguments(out, job.container);
        else if (job.hasSound)
            audio = encodeVideo ? AudioEncodeArguments(out, job.container)
                                : QStringList{QStringLiteral("-c:a"), QStringLiteral("copy")};
    };

    // The picture: the hardware encoder that works here, else the processor, said in a note.
    QString encoder;
    if (encodeVideo && out.hardware()) {
        QString why;
        encoder = WorkingHardwareEncoder(runner, out.h265(), &why);
        if (encoder.isEmpty())
            *notes << QCoreApplication::translate("OutputEncode",
                                                  "没有可用的硬件编码器（%1），已用处理器编码")
                          .arg(why);
    }
    const auto video = [&](int kbps, int pass) {
        if (!job.hasVideo)
            return QStringList{QStringLiteral("-vn")};
        if (!encodeVideo)
            return QStringList{QStringLiteral("-c:v"), QStringLiteral("copy")};
        QStringList arguments;
        if (encoder.endsWith(QStringLiteral("_vaapi")))
            arguments << QStringLiteral("-vf") << QStringLiteral("format=nv12,hwupload");
        return arguments + VideoEncodeArguments(out, encoder, job.container, kbps, pass, passLog);
    };
    const QStringList hardwareInput =
        encoder.endsWith(QStringLiteral("_vaapi"))
            ? QStringList{QStringLiteral("-vaapi_device"), QStringLiteral("/dev/dri/renderD128")}
            : QStringList();
    // Every track comes along: the pictures (not a cover), every sound, the subtitles.
    const QStringList maps =
        job.hasVideo
            ? QStringList{QStringLiteral("-map"), QStringLiteral("0:V?"), QStringLiteral("-map"),
                          QStringLiteral("0:a?"), QStringLiteral("-map"), QStringLiteral("0:s?"),
                          QStringLiteral("-c:s"), QStringLiteral("copy")}
            : QStringList{QStringLiteral("-map"), QStringLiteral("0:a")};
    const auto encode = [&](int kbps, int pass) {
        const QStringList arguments =
            options + hardwareInput + QStringList{QStringLiteral("-i"), input} + maps +
            video(kbps, pass) + audio + QStringList{QStringLiteral("-y"), output};
        return runs.run(ToolCommand::Of(arguments), output, job.expected, progress);
    };

    // A result whose loudness or peak missed (a limiter that took much of the loudness, an
    // encoder that overshot the peaks) is made again, corrected by what it missed.
    for (int tries = 0;; ++tries) {
        setAudio();
        if (!targetSize) {
            if (!encode(0, 0))
                return false;
        } else {
            // Two passes at the bitrate the length leaves. A file that comes out too large is
            // made once more at a bitrate lowered by what it missed (then it fits, or it is a named
            // failure); one well under the size (a sound that took less than its bitrate) once
            // more at a higher one, where the picture has detail to spend it on.
            const qint64 limit = static_cast<qint64>(out.targetMegabytes * kBytesPerMegabyte);
            int kbps =
                TargetVideoKbps(out.targetMegabytes, job.seconds, job.hasSound ? out.audioKbps : 0);
            const bool twoPasses = encoder.isEmpty();
            bool lowered = false;
            QString raisedFrom; // the first file, kept while a higher bitrate is tried
            for (int attempt = 0;; ++attempt) {
                if (twoPasses) {
                    const RunResult first = runner.RunTool(
                        options + QStringList{QStringLiteral("-i"), input} + video(kbps, 1) +
                        QStringList{QStringLiteral("-an"), QStringLiteral("-f"),
                                    QStringLiteral("null"), QStringLiteral("-")});
                    if (!first.succeeded()) {
                        runs.restore(first, {OutputFault::ExitCode,
                                             QCoreApplication::translate(
                                                 "OutputEncode", "目标大小的第一遍编码失败")});
                        return false;
                    }
                }
                const bool made = encode(kbps, twoPasses ? 2 : 0);
                for (const QString& suffix :
                     {QStringLiteral("-0.log"), QStringLiteral("-0.log.mbtree"), QString(),
                      QStringLiteral(".cutree")})
                    QFile::remove(passLog + suffix);
                if (!made)
                    return false;
                const qint64 size = QFileInfo(output).size();
                const double share = static_cast<double>(size) / static_cast<double>(limit);
                if (!raisedFrom.isEmpty()) {
                    // The higher bitrate's file counts when it fits; else the first one does.
                    if (size <= limit) {
                        DeleteFileAt(raisedFrom);
                    } else {
                        DeleteFileAt(output);
                        QFile::rename(raisedFrom, output);
                    }
                    break;
                }
                if (size <= limit && (share >= 0.92 || attempt > 0))
                    break;
                if (size <= limit) {
                    raisedFrom = output + QStringLiteral(".first");
                    DeleteFileAt(raisedFrom);
                    if (!QFile::rename(output, raisedFrom))
                        break; // the first one stays
                    kbps = static_cast<int>(kbps * std::min(1.5, 0.985 / share));
                    continue;
                }
                const QString sizes =
                    QCoreApplication::translate("OutputEncode", "文件大小 %1 MB，超过目标 %2 MB")
                        .arg(NumberText(std::round(size / 10485.76) / 100),
                             NumberText(out.targetMegabytes));
                if (lowered) {
                    DeleteFileAt(output);
                    runs.fail(OutputFault::NotAsAsked, sizes);
                    return false;
                }
                lowered = true;
                *notes << sizes +
                              QCoreApplication::translate("OutputEncode", "，已降低码率重新编码");
                kbps = std::max(50, static_cast<int>(kbps * 0.95 / share));
            }
        }
        if (!loudness)
            return true;
        const Loudness made = MeasureLoudness(runner, output);
        const QString problem = LoudnessProblem(out, made);
        if (problem.isEmpty()) {
            // Nothing the measure can hear (silence, or a sound under 0.4 s): left as it was,
            // and said, rather than claimed to be at the target.
            if (made.valid && made.integrated <= kSilenceLufs)
                *notes << QCoreApplication::translate(
                    "OutputEncode", "声音是静音或短于 0.4 秒，无法测量响度，响度没有调整");
            return true;
        }
        if (tries == 2 || !made.valid) {
            DeleteFileAt(output);
            runs.fail(OutputFault::NotAsAsked,
                      QCoreApplication::translate("OutputEncode", "响度不符：") + problem);
            return false;
        }
        extraGain += out.lufs - made.integrated;
        if (made.truePeak > out.truePeak)
            limitDb -= made.truePeak - out.truePeak + 0.5;
    }
}
