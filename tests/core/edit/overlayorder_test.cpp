#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using Colour = std::function<bool(int, int, int)>;

// Far from the grey the source is made of, and from what a blur or a scale makes of it.
bool Red(int r, int g, int b)
{
    return r > 190 && g < 70 && b < 70;
}
bool Green(int r, int g, int b)
{
    return g > 190 && r < 70 && b < 70;
}
bool Blue(int r, int g, int b)
{
    return b > 190 && r < 70 && g < 70;
}
bool Yellow(int r, int g, int b)
{
    return r > 190 && g > 190 && b < 70;
}
bool Cyan(int r, int g, int b)
{
    return g > 190 && b > 190 && r < 70;
}
bool Magenta(int r, int g, int b)
{
    return r > 190 && b > 190 && g < 70;
}

class OverlayOrderTest : public RunDirectoryFixture
{
protected:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        const auto make = [this](const QString& name, const QString& source) {
            return RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", "1",
                              path(name)}) == 0;
        };
        ASSERT_TRUE(make("red.png", "color=red:s=32x32"));
        ASSERT_TRUE(make("green.png", "color=0x00FF00:s=320x24"));
        ASSERT_TRUE(make("blue.png", "color=blue:s=320x24"));
        ASSERT_TRUE(make("dark.png", "color=0x282828:s=640x480"));
        // Plain grey pictures with sound: every saturated pixel of an output is a witness.
        for (const auto& [name, size] : {std::pair{"wide", "320x240"}, {"tall", "240x320"}}) {
            ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                                 QString("color=gray:s=%1:r=25:d=2").arg(size), "-f", "lavfi", "-i",
                                 "sine=d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
                                 "aac", "-shortest", path(QString(name) + ".mp4")}),
                      0);
            QFile subtitles(path(QString(name) + ".srt"));
            ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
            subtitles.write("1\n00:00:00,000 --> 00:00:02,000\n字幕文字\n");
        }
    }
};

} // namespace

// Every option that changes the frame with every overlay placed by a corner or a margin, in the
// chain and in the single encode: each overlay is found in the picture the viewer gets (a crop
// of the middle used to cut away a logo, a title and the texts drawn on the uncropped picture).
TEST_F(OverlayOrderTest, WhatIsPlacedSurvivesEveryChangeOfTheFrame)
{
    const struct
    {
        const char* name;
        QStringList arguments;
        const char* source;
    } frames[] = {
        {"crop", {"--crop", "40,30,240,180"}, "wide"},
        {"resize", {"--resize", "480,360"}, "wide"},
        {"turn", {"--turn-right"}, "wide"},
        {"background", {"--background", path("dark.png")}, "wide"},
        {"to portrait", {"--to-portrait"}, "wide"},
        {"to landscape", {"--to-landscape"}, "tall"},
        {"blurred border", {"--blurred-border", "80%"}, "wide"},
    };
    const struct
    {
        const char* name;
        QStringList arguments;
        QList<Colour> witnesses;
    } overlays[] = {
        {"logo", {"--watermark", path("red.png")}, {Red}},
        {"top and bottom pictures",
         {"--top-picture", path("green.png"), "--bottom-picture", path("blue.png")},
         {Green, Blue}},
        {"scrolling text",
         {"--subtitle-text", "滚动的文字", "--subtitle-colour", "#FFFF00", "--subtitle-speed", "5"},
         {Yellow}},
        {"fixed title", {"--fixed-text", "标题", "--fixed-text-colour", "#00FFFF"}, {Cyan}},
        {"subtitle file",
         {"--subtitles", "auto", "--subs-colour", "#FF00FF", "--subs-size", "160"},
         {Magenta}},
    };
    int run = 0;
    for (const auto& frame : frames) {
        for (const auto& overlay : overlays) {
            for (const bool single : {false, true}) {
                SCOPED_TRACE(QString("%1 + %2%3")
                                 .arg(frame.name, overlay.name, single ? ", single encode" : "")
                                 .toStdString());
                const QString out = path(QString("out%1").arg(++run));
                QStringList arguments{"edit", "--no-saved-options", "--format", "mp4", "--out",
                                      out};
                if (single)
                    arguments << "--single-pass";
                const CliRun edit = RunCli(arguments + frame.arguments + overlay.arguments +
                                           QStringList{path(QString(frame.source) + ".mp4")});
                ASSERT_EQ(edit.exitCode, 0) << edit.err.toStdString();
                const QString made = out + "/" + frame.source + ".mp4";
                for (const Colour& witness : overlay.witnesses) {
                    int seen = 0;
                    for (const double at : {0.4, 1.0, 1.6})
                        seen += CountPixels(made, at, witness);
                    EXPECT_GT(seen, 20) << "the overlay is not in the output";
                }
            }
        }
    }
}

// A portrait video turned landscape keeps its whole picture (a title at its top, a caption at its
// bottom) over the blurred sides, as a landscape video turned portrait does.
TEST_F(OverlayOrderTest, APortraitVideoTurnedLandscapeKeepsItsWholePicture)
{
    // A red band at the top and a blue band at the bottom of a 240×320 grey picture.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                         "color=gray:s=240x320:r=25:d=2,drawbox=y=0:h=24:color=red:t=fill,"
                         "drawbox=y=296:h=24:color=blue:t=fill",
                         "-f", "lavfi", "-i", "sine=d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                         "-c:a", "aac", "-shortest", path("banded.mp4")}),
              0);
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single encode" : "chain");
        const QString out = path(single ? "single" : "chain");
        QStringList arguments{
            "edit", "--no-saved-options", "--to-landscape", "--format", "mp4", "--out", out};
        if (single)
            arguments << "--single-pass";
        const CliRun edit = RunCli(arguments + QStringList{path("banded.mp4")});
        ASSERT_EQ(edit.exitCode, 0) << edit.err.toStdString();
        const QString made = out + "/banded.mp4";
        EXPECT_EQ(ProbeWithFfprobe(made, "stream=width,height").contains("width=320"), true);
        // The bands, fitted to the landscape height (240 of 320): 18 rows of 180 pixels each.
        EXPECT_GT(CountPixels(made, 1.0, Red), 2000) << "the top of the picture is there";
        EXPECT_GT(CountPixels(made, 1.0, Blue), 2000) << "the bottom of the picture is there";
    }
}
