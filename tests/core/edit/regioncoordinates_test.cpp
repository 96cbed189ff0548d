/*
 * Checks how region coordinates convert between the video's pixels and the preview shown at a
 * percentage scale, and how a region is checked against the frame. It also reads a real clip's
 * picture size and length from ffmpeg's output, and checks the arguments that grab one frame as a
 * picture.
 */
#include "edit/regioncoordinates.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

TEST(RegionCoordinates, BothDirectionsAtEveryScale)
{
    struct Case
    {
        double video;
        int scale;
        int screen;
    };
    // The fraction is dropped, not rounded: 1366 at 30% is 409.8 and must give 409.
    for (const Case& c : {Case{1280, 50, 640}, Case{720, 50, 360}, Case{1366, 30, 409},
                          Case{10, 50, 5}, Case{333.3333333333, 30, 99}, Case{1920, 100, 1920},
                          Case{199, 70, 139}, Case{-10, 50, -5}}) {
        SCOPED_TRACE(c.video);
        EXPECT_EQ(ToScreen(c.video, c.scale), c.screen);
    }
    // 100 on screen at 30% is 100 × 100 / 30, written to ten decimals.
    EXPECT_EQ(ToVideoText(100, 30), "333.3333333333");
    EXPECT_EQ(ToVideoText(640, 50), "1280");
    EXPECT_EQ(ToVideoText(403, 100), "403");
    for (int scale = 30; scale <= 100; scale += 10)
        EXPECT_EQ(ScaleOf(QString::number(scale) + "%"), scale);
    // Text that is not a percentage falls back to full size.
    EXPECT_EQ(ScaleOf("abc"), 100);
    // 540 + 100 reaches exactly the width of 640, which still counts as inside.
    EXPECT_TRUE(InsideFrame(540, 300, 100, 60, QSize(640, 360))) << "edge on the edge";
    EXPECT_FALSE(InsideFrame(541, 300, 100, 60, QSize(640, 360)));
    EXPECT_FALSE(InsideFrame(0, -1, 10, 10, QSize(640, 360)));
    EXPECT_FALSE(InsideFrame(0, 0, 10, 10, QSize(0, 0)));
}

TEST(RegionCoordinates, ProbeAndGrabOfARealClip)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("片 'a'.mp4");
    ASSERT_TRUE(MakeClip(clip, 4));
    QString output;
    RunFfmpeg({"-i", clip}, &output);
    const FrameFacts facts = FrameFactsOf(output);
    EXPECT_EQ(facts.pictureSize, QSize(320, 240));
    EXPECT_EQ(facts.seconds, 4);
    const QString phone = Corpus::PhoneClip(dir.filePath("phone.mp4"));
    RunFfmpeg({"-i", phone}, &output);
    // The phone clip's size is expected the other way round, upright.
    EXPECT_EQ(FrameFactsOf(output).pictureSize, QSize(176, 320)) << "shown upright";
    EXPECT_EQ(FrameFactsOf("").seconds, 0);

    const QString picture = dir.filePath("帧.jpg");
    EXPECT_EQ(RunFfmpeg(FrameGrabArguments(clip, 2, picture)), 0);
    EXPECT_EQ(ProbeWithFfprobe(picture, "stream=width,height").simplified(),
              "width=320 height=240");
    EXPECT_EQ(FrameGrabArguments(clip, 0, picture).mid(0, 2), (QStringList{"-ss", "00:00:00"}));
}
