// The same remux of a 10 s clip through the tool runner and through a bare QProcess; prints the
// ratio of the median times. The runner handles every piece of the output as it comes, so it
// must stay close to the bare run (target: within 1.05x).
#include "tool/toolrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const QString tool = QStandardPaths::findExecutable("ffmpeg");
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mp4");
    QProcess make;
    make.start(tool, {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc2=size=640x360:rate=25:duration=10", "-f", "lavfi", "-i",
                      "sine=duration=10", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                      clip});
    make.waitForFinished(-1);

    // Verbose output makes the tool print far more than usual: a harder case for the reader.
    const QStringList arguments{"-loglevel", "debug", "-i", clip,
                                "-c",        "copy",  "-y", dir.filePath("out.mkv")};
    ProcessToolRunner runner(tool, dir.path());
    std::vector<double> viaRunner;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        runner.RunTool(arguments, [](const QString&, const QString&) {});
        viaRunner.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, arguments);
        process.waitForFinished(-1);
        process.readAll();
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double ratio = Median(viaRunner) / Median(bare);
    std::printf(
        "RunTool median %.1f ms, bare QProcess median %.1f ms, ratio %.3f (target <= 1.05)\n",
        Median(viaRunner), Median(bare), ratio);
    return 0;
}
