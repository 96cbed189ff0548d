/*
 * Checks CheckOutput, which judges a tool run from three things: its RunResult (outcome, exit code
 * and console text), the output path, and an OutputExpectation of picture, sound and length. It
 * returns an OutputVerdict whose fault names what is wrong and whose reason is empty only for a
 * clean run. A second test checks the parsers that judgement rests on: InputFactsOf for streams,
 * rotation and length, exactFrameRate, LastTimeSecondsOf and ShellCommandLine.
 */
#include "support/testsupport.h"
#include "tool/mediafacts.h"
#include "tool/outputcheck.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Console text of a complete two-second run. It has one video and one audio stream, a last
// progress line at time=00:00:02.00 ended by a carriage return, and a size summary with
// video:90kB. Each case below changes one piece of it.
const char* const kMade = "Output #0, matroska, to 'o.mkv':\n"
                          "  Stream #0:0: Video: h264, yuv420p(progressive), 320x240, 25 fps\n"
                          "  Stream #0:1: Audio: vorbis, 44100 Hz, mono\n"
                          "frame=   50 fps=0.0 q=-1.0 Lsize=  100kB time=00:00:02.00 bitrate=1k\r"
                          "video:90kB audio:10kB subtitle:0kB other streams:0kB global "
                          "headers:0kB muxing overhead: 1%\n";
}

TEST(OutputCheck, JudgesARunByWhatItSaid)
{
    // The output must exist and hold bytes: with no file the verdict is NoFile even for a complete
    // console, as the last check here shows.
    QTemporaryDir folder;
    const QString output = folder.filePath("o.mkv");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    // The three values ask for a picture, for sound and for 2.0 seconds; the sound-not-asked case
    // turns off only the second.
    const OutputExpectation both{true, true, 2.0};

    struct Case
    {
        const char* name;
        RunResult::Outcome outcome;
        int exitCode;
        QString text;
        OutputExpectation expected;
        OutputFault fault;
    };
    // Exit code 0 is not enough on its own. A trailer write error in the text gives WriteError,
    // and exit 255 with a received signal 15 line gives Killed. The outcome outranks the text: a
    // Crashed or Stalled run is Killed, and an Ended one is Ended, even with kMade as its console.
    // Removing the audio stream gives NoAudio only when sound is expected, and a video codec of
    // none or video:0kB gives NoVideo.
    const Case cases[] = {
        {"complete", RunResult::Outcome::Finished, 0, kMade, both, OutputFault::None},
        {"trailer not written, exit 0", RunResult::Outcome::Finished, 0,
         QString(kMade) + "[mp4 @ 0x1] Error writing trailer of o.mp4: No space left on device\n",
         both, OutputFault::WriteError},
        {"exit code", RunResult::Outcome::Finished, 1,
         "Error initializing output stream 0:1 --\nConversion failed!\n", both,
         OutputFault::ExitCode},
        {"killed", RunResult::Outcome::Crashed, 9, kMade, both, OutputFault::Killed},
        // However whole its console looks, a run the runner ended did not finish.
        {"stalled and ended", RunResult::Outcome::Stalled, 255, kMade, both, OutputFault::Killed},
        {"ended by a stop", RunResult::Outcome::Ended, 255, kMade, both, OutputFault::Ended},
        // Someone else's kill: the tool closes its file on the way out, which looks whole.
        {"ended from outside", RunResult::Outcome::Finished, 255,
         QString(kMade) + "Exiting normally, received signal 15.\n", both, OutputFault::Killed},
        {"no tool", RunResult::Outcome::ToolMissing, -1, "", both, OutputFault::ToolMissing},
        {"not started", RunResult::Outcome::FailedToStart, -1, "", both, OutputFault::NotStarted},
        {"no sound where there was sound", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("  Stream #0:1: Audio: vorbis, 44100 Hz, mono\n", ""), both,
         OutputFault::NoAudio},
        {"a picture no decoder reads", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("Video: h264", "Video: none"), both, OutputFault::NoVideo},
        {"no picture", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("video:90kB", "video:0kB"), both, OutputFault::NoVideo},
        {"short: 1.2 s of 2", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("time=00:00:02.00", "time=00:00:01.20"), both,
         OutputFault::TooShort},
        {"within the tolerance", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("time=00:00:02.00", "time=00:00:01.96"), both, OutputFault::None},
        {"sound not asked for", RunResult::Outcome::Finished, 0,
         QString(kMade).replace("  Stream #0:1: Audio: vorbis, 44100 Hz, mono\n", ""),
         OutputExpectation{true, false, 2.0}, OutputFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh RunResult for each case, so no field leaks from the case before.
        RunResult run;
        run.outcome = c.outcome;
        run.exitCode = c.exitCode;
        run.outputText = c.text;
        // 1.96 of 2.0 passes while 1.20 is TooShort, so the allowed shortfall lies between 0.04
        // and 0.8 seconds.
        const OutputVerdict verdict = CheckOutput(run, output, c.expected);
        EXPECT_EQ(verdict.fault, c.fault) << verdict.reason.toStdString();
        // Every fault must carry a reason and a clean run none, so a caller can use either test.
        EXPECT_EQ(verdict.reason.isEmpty(), c.fault == OutputFault::None);
    }
    // Only the exit code and text are set; outcome stays at its default, and the missing file
    // alone must give NoFile.
    RunResult complete;
    complete.exitCode = 0;
    complete.outputText = kMade;
    EXPECT_EQ(CheckOutput(complete, folder.filePath("none.mkv"), both).fault, OutputFault::NoFile);
}

TEST(MediaFacts, StreamsRotationAndDurationOfAnInput)
{
    const QString text =
        "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'phone.mp4':\n"
        "  Duration: 00:00:03.04, start: 0.000000, bitrate: 1841 kb/s\n"
        "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), "
        "640x360 [SAR 1:1 DAR 16:9], 1762 kb/s, 25 fps (default)\n"
        "    Side data:\n"
        "      displaymatrix: rotation of -90.00 degrees\n"
        "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono\n"
        "  Stream #0:2: Video: mjpeg (Baseline), yuvj420p(pc), 64x64, 90k tbn (attached pic)\n"
        "Stream mapping:\n";
    // The 00:00:03.04 duration becomes 3.04 seconds. Every Stream line becomes an entry, so the
    // attached mjpeg picture counts as the third. The -90 degree displaymatrix under the first
    // video makes displaySize swap 640x360 to 360x640.
    const MediaFacts facts = InputFactsOf(text);
    EXPECT_TRUE(facts.described);
    EXPECT_NEAR(facts.durationSeconds, 3.04, 1e-9);
    ASSERT_EQ(facts.streams.size(), 3);
    ASSERT_TRUE(facts.hasVideo());
    EXPECT_EQ(facts.firstVideo()->codec, "h264");
    EXPECT_EQ(facts.firstVideo()->codedSize, QSize(640, 360));
    EXPECT_EQ(facts.firstVideo()->displaySize(), QSize(360, 640));
    EXPECT_TRUE(facts.streams[2].attachedPicture);
    EXPECT_EQ(facts.audioCount(), 1);
    EXPECT_EQ(facts.firstVideo()->exactFrameRate(), "25");
    StreamFacts rated;
    // exactFrameRate maps the rounded NTSC rates to their fractions, for example 29.97 to
    // 30000/1001. It passes a whole rate like 25 through and gives empty for 1k or for empty text.
    for (const auto& [said, exact] : {std::pair{"29.97", "30000/1001"},
                                      {"23.98", "24000/1001"},
                                      {"59.94", "60000/1001"},
                                      {"1k", ""},
                                      {"", ""}}) {
        rated.frameRate = said;
        EXPECT_EQ(rated.exactFrameRate(), exact) << said;
    }
    // The pixel format is found even when a profile in parentheses follows the codec and a range
    // tag follows the format.
    EXPECT_EQ(InputFactsOf("Input #0, x:\n  Stream #0:0: Video: hevc (Main 10), "
                           "yuv420p10le(tv), 640x360\n")
                  .firstVideo()
                  ->pixelFormat,
              "yuv420p10le");
    // A reply with no Input header leaves the facts marked as not described.
    EXPECT_FALSE(InputFactsOf("x.mp4: No such file or directory\n").described);
    // The latest time= value wins: appended after kMade's 00:00:02.00, 00:01:02.50 gives 62.5
    // seconds.
    EXPECT_NEAR(LastTimeSecondsOf(QString(kMade) + "time=00:01:02.50 "), 62.5, 1e-9);
    // Only arguments that need it are single-quoted, and an embedded apostrophe becomes '\'' so a
    // pasted line gives back the same argument.
    EXPECT_EQ(ShellCommandLine("/usr/bin/ffmpeg", {"-i", "a b'c.mp4", "-vf", "scale=2:2"}),
              "/usr/bin/ffmpeg -i 'a b'\\''c.mp4' -vf scale=2:2");
}
