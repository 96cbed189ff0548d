/*
 * Checks where finished outputs land. OutputNames plans a path for each wanted output into
 * PlannedOutputs under an ExistingFiles choice. PlaceOutput later moves a work file to its planned
 * entry, and takes a "name (2)" variant when the planned place has changed since planning. Further
 * tests run the command-line program on real clips. They show that no source is ever written over
 * or lost unless its deletion was asked, that two concurrent runs keep both outputs, and that
 * RemoveFolderTree refuses anything but a whole path.
 */
#include "support/testsupport.h"
#include "tool/fileops.h"
#include "tool/workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Returns an empty array when the file can't be opened, so a vanished file's hash never equals a
// real one.
QByteArray HashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // Fails on a short write as well as on a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class OutputPlacingTest : public RunDirectoryFixture
{
};

TEST_F(OutputPlacingTest, AFinishedFileNeverReplacesAFileThatAppearedSinceThePlan)
{
    // No sources are listed, so only the existing-file rule decides.
    OutputNames names({}, ExistingFiles::Overwrite);
    PlannedOutputs planned;
    names.plan(planned, path("v.mp3"));
    // The file appears after planning. Overwrite covers only what was there at plan time, so this
    // newcomer must not be replaced.
    ASSERT_TRUE(WriteText(path("v.mp3"), "another run's output"));
    ASSERT_TRUE(WriteText(path("work"), "ours"));

    const PlacedOutput placed = PlaceOutput(path("work"), planned.at(0));
    ASSERT_TRUE(placed.ok);
    // The note names the renamed place; the work file is moved, not copied, since it is gone
    // afterwards.
    EXPECT_EQ(placed.path, path("v (2).mp3"));
    EXPECT_TRUE(placed.note.contains("v (2).mp3")) << placed.note.toStdString();
    EXPECT_EQ(ReadText(path("v.mp3")), "another run's output");
    EXPECT_EQ(ReadText(path("v (2).mp3")), "ours");
    EXPECT_FALSE(QFileInfo::exists(path("work")));
}

// Overwrite allows the file seen at planning to be replaced once. The first placement replaces it,
// and the second finds it already replaced and falls back to "v (2).mp3".
TEST_F(OutputPlacingTest, OverwriteReplacesOnlyTheFileFromBeforeTheJobAndOnlyOnce)
{
    ASSERT_TRUE(WriteText(path("v.mp3"), "from before"));
    OutputNames first({}, ExistingFiles::Overwrite);
    OutputNames second({}, ExistingFiles::Overwrite);
    PlannedOutputs plannedFirst;
    PlannedOutputs plannedSecond;
    first.plan(plannedFirst, path("v.mp3"));
    second.plan(plannedSecond, path("v.mp3")); // two runs that both saw the old file

    ASSERT_TRUE(WriteText(path("a"), "first run"));
    ASSERT_TRUE(WriteText(path("b"), "second run"));
    const PlacedOutput a = PlaceOutput(path("a"), plannedFirst.at(0));
    const PlacedOutput b = PlaceOutput(path("b"), plannedSecond.at(0));
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.path, path("v.mp3"));
    // A placement at the planned name carries no note.
    EXPECT_TRUE(a.note.isEmpty());
    EXPECT_EQ(b.path, path("v (2).mp3"));
    EXPECT_EQ(ReadText(path("v.mp3")), "first run");
    EXPECT_EQ(ReadText(path("v (2).mp3")), "second run");
}

// Whatever the ExistingFiles choice, an output that resolves to a listed source is renamed to
// "(2)" and never skipped. This holds by the source's own name, through a linked folder, or as a
// link to the source. The note carries the warning 源文件不会被覆盖 ("the source file will not be
// overwritten").
TEST_F(OutputPlacingTest, NoSourceIsEverPlannedAsAnOutputWhateverTheChoice)
{
    ASSERT_TRUE(WriteText(path("a.mp4"), "source"));
    QDir().mkpath(path("out"));
    // The source by its own name, and an output folder holding it under another name.
    ASSERT_TRUE(QFile::link(path("a.mp4"), path("out/b.mp4")));
    // "there" links the run directory itself, so there/a.mp4 is a.mp4 reached by another path.
    ASSERT_TRUE(QFile::link(runDirectory(), path("there")));
    const QList<std::pair<QString, QString>> names{{path("a.mp4"), path("a (2).mp4")},
                                                   {path("there/a.mp4"), path("there/a (2).mp4")},
                                                   {path("out/b.mp4"), path("out/b (2).mp4")}};
    for (const ExistingFiles existing :
         {ExistingFiles::Overwrite, ExistingFiles::Rename, ExistingFiles::Skip}) {
        for (const auto& [wanted, given] : names) {
            // Built anew for each case, so names taken by one plan can't affect the next.
            OutputNames outputs({path("a.mp4")}, existing);
            PlannedOutputs planned;
            outputs.plan(planned, wanted);
            EXPECT_EQ(planned.paths.value(0), given);
            EXPECT_FALSE(planned.skipped.value(0));
            EXPECT_TRUE(planned.notes.value(0).contains("源文件不会被覆盖"));
        }
    }
}

// The jobs as the user runs them: the save place is the footage folder itself.
struct SourceRuleCase
{
    // Used as the test's instance name by the suite's name generator, so it must stay a valid
    // identifier.
    const char* name;
    QStringList arguments; // before the sources
    bool deleteSource = false;
    bool throughLink = false; // the sources named through a symbolic link to their folder
};

class SourceRuleTest : public RunDirectoryFixture,
                       public ::testing::WithParamInterface<SourceRuleCase>
{
};

TEST_P(SourceRuleTest, EverySourceIsKeptByteForByteUnlessItsDeletionWasAsked)
{
    const SourceRuleCase& rule = GetParam();
    const QString folder = path("我的素材");
    QDir().mkpath(folder);
    const QString clip = folder + "/我的原片.mp4";
    const QString other = folder + "/1_1_我的原片.mp4"; // the merge's output name for clip
    ASSERT_TRUE(MakeClip(clip, 1));
    // The hflip filter makes this clip's bytes differ from clip's, so the two hashes tell them
    // apart.
    ASSERT_TRUE(MakeClip(other, 1, {"-vf", "hflip"}));
    const QByteArray clipHash = HashOf(clip);
    const QByteArray otherHash = HashOf(other);

    // One edit option ticked, as the window saves it.
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx6=y\n"));
    QStringList arguments = rule.arguments + QStringList{"--out", folder};
    // A merge takes the second clip after --second, so its source list is built differently.
    const bool merge = arguments.first() == "merge";
    // The same file by another name: the output folder is the source's folder all the same.
    const QString named = rule.throughLink ? path("链接") : folder;
    if (rule.throughLink) {
        ASSERT_TRUE(QFile::link(folder, named));
    }
    const QString given = named + "/我的原片.mp4";
    const QString givenOther = named + "/1_1_我的原片.mp4";
    arguments << (merge ? QStringList{given, "--second", givenOther} : QStringList{given});
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // Every job must warn, because its natural output name in the footage folder is one of the
    // sources.
    EXPECT_TRUE(run.err.contains("源文件不会被覆盖")) << run.err.toStdString();

    // With --delete-source the source must be gone; otherwise it must be unchanged byte for byte.
    if (rule.deleteSource)
        EXPECT_FALSE(QFileInfo::exists(clip));
    else
        EXPECT_EQ(HashOf(clip), clipHash);
    EXPECT_EQ(HashOf(other), otherHash);
    // The output lands beside the source as "(2)". A merge of two one-second clips should last
    // about two seconds, within 0.2.
    const QString made = folder + (merge ? "/1_1_我的原片 (2).mp4" : "/我的原片 (2).mp4");
    EXPECT_NEAR(SecondsOf(made), merge ? 2.0 : 1.0, 0.2);
}

// The Skip and Rename cases still expect a "(2)" file, because a name that collides with a source
// is renamed, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Jobs, SourceRuleTest,
    ::testing::Values(
        SourceRuleCase{"ConvertOverwrite",
                       {"convert", "--format", "mp4", "--existing", "overwrite"}},
        SourceRuleCase{"ConvertSkip", {"convert", "--format", "mp4", "--existing", "skip"}},
        SourceRuleCase{"ConvertOverwriteDeletingTheSource",
                       {"convert", "--format", "mp4", "--existing", "overwrite", "--delete-source"},
                       true},
        SourceRuleCase{"EditOverwrite", {"edit", "--format", "mp4", "--existing", "overwrite"}},
        SourceRuleCase{"EditRename", {"edit", "--format", "mp4", "--existing", "rename"}},
        SourceRuleCase{"EditSkip", {"edit", "--format", "mp4", "--existing", "skip"}},
        SourceRuleCase{
            "MergeOverwrite",
            {"merge", "--format", "mp4", "--existing", "overwrite", "--transition", "none"}},
        SourceRuleCase{"MergeSkip",
                       {"merge", "--format", "mp4", "--existing", "skip", "--transition", "none"}},
        SourceRuleCase{"ConvertThroughALink",
                       {"convert", "--format", "mp4", "--existing", "overwrite"},
                       false,
                       true},
        SourceRuleCase{"EditThroughALink",
                       {"edit", "--format", "mp4", "--existing", "overwrite"},
                       false,
                       true},
        SourceRuleCase{
            "MergeThroughALink",
            {"merge", "--format", "mp4", "--existing", "overwrite", "--transition", "none"},
            false,
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two processes convert same-named sources into one folder at once, for twenty rounds, to catch a
// race in choosing names. The 1 s and 2 s outputs must both remain, told apart by length rounded
// to whole seconds.
TEST_F(OutputPlacingTest, TwoRunsIntoOneFolderWithSameNamedSourcesBothKeepTheirOutput)
{
    QDir().mkpath(path("a"));
    QDir().mkpath(path("b"));
    ASSERT_TRUE(MakeClip(path("a/v.mp4"), 1));
    ASSERT_TRUE(MakeClip(path("b/v.mp4"), 2));
    for (int round = 0; round < 20; ++round) {
        const QString out = path(QString("out%1").arg(round));
        QProcess first;
        QProcess second;
        first.start(LANYING_CLI_PATH,
                    {"convert", "--format", "mp3", "--out", out, path("a/v.mp4")});
        second.start(LANYING_CLI_PATH,
                     {"convert", "--format", "mp3", "--out", out, path("b/v.mp4")});
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        QList<int> lengths;
        // Hidden files are listed too, so a leftover hidden work file would add an extra length
        // and fail the comparison.
        for (const QString& name : QDir(out).entryList(QDir::Files | QDir::Hidden))
            lengths << qRound(SecondsOf(out + "/" + name));
        std::sort(lengths.begin(), lengths.end());
        ASSERT_EQ(lengths, (QList<int>{1, 2})) << "round " << round;
    }
}

// A folder tree is removed only by a whole path: an empty or relative one (the current folder)
// and the root are refused, and the files there stay.
TEST_F(OutputPlacingTest, AFolderTreeIsRemovedOnlyByAWholePath)
{
    const QString previous = QDir::currentPath();
    // The current folder is set to the run directory so "." and the relative 工作 resolve inside it;
    // the old one is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(runDirectory()));
    QFile marker(path("留着.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QDir().mkpath(path("工作/子"));
    // Accepting any of these would remove the root, the run directory or its subfolder. The marker
    // file and 工作/子 still existing shows nothing was removed.
    for (const QString& refused : {QString(), QString("."), QString("工作"), QString("/")})
        EXPECT_FALSE(RemoveFolderTree(refused)) << refused.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("留着.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("工作/子")));
    // The same folder named by its full path is removed with its contents.
    EXPECT_TRUE(RemoveFolderTree(path("工作")));
    EXPECT_FALSE(QFileInfo::exists(path("工作")));
    QDir::setCurrent(previous);
}
