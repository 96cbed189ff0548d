#include "edit/filtergraphs.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

// A transition must keep every later moment seen and heard together, and the picture and the
// sound as long as each other.
class TransitionSyncTest : public RunDirectoryFixture
{
protected:
    // flashAt < 0: the clips have no flash (it would fall inside the transition). Pictures
    // before `after` are not looked at: a transition may pass through white on its own.
    void expectInStep(const QString& output, double flashAt, double length, double after = 0)
    {
        if (flashAt >= 0) {
            // Within a few pictures of where the rule puts it (encoders delay the picture by a
            // picture or two); in step with the beep within one.
            const double flash = FlashSecondsOf(output, after);
            EXPECT_NEAR(flash, flashAt, 0.1);
            EXPECT_NEAR(BeepSecondsOf(output, after), flash, 0.04)
                << "the flash and the beep together";
        }
        EXPECT_NEAR(PictureSecondsOf(output), length, 0.1);
        EXPECT_NEAR(SoundSecondsOf(output), PictureSecondsOf(output), 0.05);
    }
};

struct MergePair
{
    const char* name;
    double first;
    double firstSound; // 0: as long as the picture
    double second;
    double flashInSecond;
    const char* secondSize;
    double flashAt; // in the output
    double length;
};

TEST_F(TransitionSyncTest, AMergedPairWithATransitionKeepsTheSecondVideoInStep)
{
    // The second video starts the transition's length (1 s, shorter for a short part) before
    // the first one's picture ends; without a flash of their own, first videos are black.
    for (const MergePair& pair : {
             MergePair{"whole seconds", 3, 0, 3, 1.5, "320x240", 3.5, 5},
             // 3.5 s at 25 pictures a second is 88 pictures, 3.52 s.
             MergePair{"a first of fractional length", 3.5, 0, 3, 1.5, "320x240", 4.04, 5.52},
             MergePair{"sound longer than the picture", 3, 3.3, 3, 1.5, "320x240", 3.5, 5},
             MergePair{"a second part of 0.6 s", 3, 0, 0.6, 99, "320x240", -1, 3.0},
             MergePair{"a portrait second", 3, 0, 3, 1.5, "240x320", 3.5, 5},
         }) {
        SCOPED_TRACE(pair.name);
        QDir(path("out")).removeRecursively();
        ASSERT_TRUE(MakeFlashAndBeep(path("a.mp4"), pair.first, 99, "320x240", pair.firstSound));
        ASSERT_TRUE(
            MakeFlashAndBeep(path("b.mp4"), pair.second, pair.flashInSecond, pair.secondSize));
        const CliRun run = RunCli({"merge", "--format", "mkv", "--transition", "渐黑切换", "--out",
                                   path("out"), path("a.mp4"), "--second", path("b.mp4")});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        expectInStep(path("out/1_1_a.mkv"), pair.flashAt, pair.length);
        EXPECT_TRUE(ProbeWithFfprobe(path("out/1_1_a.mkv"), "stream=width,height")
                        .contains("width=320\nheight=240"))
            << "every output at the first video's size";
    }
}

TEST_F(TransitionSyncTest, TheEditsRandomTransitionKeepsEveryLaterMomentInStep)
{
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx36=y\n"));
    // The random transition is over at its split (about half the length; it ends there).
    struct Clip
    {
        double seconds;
        double flashAt;
    };
    for (const Clip clip : {Clip{6, 5.0}, Clip{12, 9.0}}) {
        ASSERT_TRUE(MakeFlashAndBeep(path("clip.mp4"), clip.seconds, clip.flashAt));
        for (const QString& format : {QString("mp4"), QString("mkv")}) {
            for (const bool single : {false, true}) {
                SCOPED_TRACE((QString::number(clip.seconds) + " s " + format +
                              (single ? " single encode" : " chain"))
                                 .toStdString());
                QDir(path("out")).removeRecursively();
                QStringList arguments{"edit", "--format", format, "--out", path("out")};
                if (single)
                    arguments << "--single-pass";
                const CliRun run = RunCli(arguments << path("clip.mp4"));
                ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
                EXPECT_FALSE(run.err.contains("一次编码失败")) << run.err.toStdString();
                expectInStep(path("out/clip.") + format, clip.flashAt, clip.seconds,
                             TransitionSplit(clip.seconds) + 0.2);
            }
        }
    }
}
