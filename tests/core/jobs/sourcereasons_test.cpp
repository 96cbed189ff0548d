#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

// What a source is wrong with is what its row says: an empty file, a text file named as a video
// and a missing file by name, in convert as in edit; a source the tool decodes with errors gives
// a complete output under a done word of its own, with the count and the first error in its log.
struct SourceReasonCase
{
    const char* name;
    std::function<QString(const QString& path)> make; // the source made at path
    QString status;
    int exitCode;
};

class SourceReasonTest : public RunDirectoryFixture,
                         public ::testing::WithParamInterface<SourceReasonCase>
{
};

TEST_P(SourceReasonTest, TheRowSaysWhatTheSourceIs)
{
    const SourceReasonCase& c = GetParam();
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx15=y\n"));
    // A name of the tool's own words: the file's name is no report of damage.
    const QString name = c.status == "任务完成" ? "concealing damaged error while decoding" : "源";
    const QString source = c.make(path(name + ".mp4"));
    for (const QString& job : {QString("convert"), QString("edit")}) {
        SCOPED_TRACE(job.toStdString());
        const QString out = path("out-" + job);
        const CliRun run = RunCli({job, "--format", "mkv", "--out", out, path(name + ".mp4")});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QString status = job == "edit" && c.status == "任务完成" ? ">任务完成<" : c.status;
        EXPECT_TRUE(run.out.contains("\t" + status + "\t")) << run.out.toStdString();
        EXPECT_FALSE(run.err.contains("没有下载或复制完")) << run.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_NEAR(SecondsOf(out + "/" + name + ".mkv"), 8.0, 0.2) << "a complete output";
        }
        if (c.status == "完成（源文件有损坏）") {
            EXPECT_TRUE(run.err.contains("处解码错误")) << run.err.toStdString();
            // The first of them as the tool wrote it, the decoder's name first.
            EXPECT_TRUE(run.err.contains(QRegularExpression("第一处：\\[\\w+ @ 0x[0-9a-f]+\\] ")))
                << run.err.toStdString();
        } else if (c.exitCode != 0) {
            EXPECT_TRUE(FilesIn(out).isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceReasonTest,
    ::testing::Values(
        SourceReasonCase{"Empty",
                         [](const QString& path) {
                             QFile file(path);
                             file.open(QIODevice::WriteOnly);
                             return path;
                         },
                         "文件是空的", 1},
        SourceReasonCase{"Text",
                         [](const QString& path) {
                             QFile file(path);
                             file.open(QIODevice::WriteOnly);
                             file.write("<html><body>404 页面不存在</body></html>\n");
                             return path;
                         },
                         "不是视频文件", 1},
        SourceReasonCase{"Missing", [](const QString& path) { return path; }, "文件不存在", 1},
        SourceReasonCase{"DamagedInTheMiddle", &Corpus::MidDamaged, "完成（源文件有损坏）", 0},
        SourceReasonCase{"AGoodFileNamedWithTheToolsWords",
                         [](const QString& path) { return MakeClip(path, 8) ? path : QString(); },
                         "任务完成", 0}),
    [](const auto& info) { return std::string(info.param.name); });
