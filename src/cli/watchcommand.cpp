// lanying-cli watch: convert or edit every complete video below some folders, now and as they
// come.
#include "cli/clicommon.h"
#include "cli/commands.h"

#include "app/rundirectory.h"
#include "lists/folderwatch.h"
#include "runner/toolrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

// Where a source goes after a checked result with "--then move DIR": the same place below DIR
// as below the watched folder. Never over a file that is there.
namespace {

bool MoveSource(const QString& source, const QString& root, const QString& target)
{
    const QString relative = QDir(root).relativeFilePath(source);
    QString placed = QDir(target).filePath(relative);
    QDir().mkpath(QFileInfo(placed).absolutePath());
    for (int n = 2; QFileInfo::exists(placed); ++n) {
        const QFileInfo info(QDir(target).filePath(relative));
        placed = info.absolutePath() + u'/' + info.completeBaseName() +
                 QStringLiteral(" (%1).").arg(n) + info.suffix();
    }
    if (QFile::rename(source, placed))
        return true;
    // Another file system: a whole copy first, the source removed only after it.
    return QFile::copy(source, placed) && QFile::remove(source);
}

// "watch convert|edit": the subcommand over every complete video below the folders, now and as
// they come, until a signal ends it (exit 130; the entry in work is taken up at the next start).
} // namespace

int WatchCommand(const QStringList& given)
{
    QStringList arguments = given;
    if (arguments.isEmpty() || (arguments.first() != u"convert" && arguments.first() != u"edit"))
        return UsageError(QStringLiteral("watch needs convert or edit"));
    const QString job = arguments.takeFirst();
    const bool convert = job == u"convert";
    int settle = 5;
    QString then = QStringLiteral("keep");
    QString moveTo;
    QString out;
    QStringList jobArguments;
    QStringList folders;
    const QStringList valued{"--format", "--out", "--jobs", "--existing", "--preset"};
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--settle") {
            bool ok = false;
            settle = arguments.isEmpty() ? -1 : arguments.takeFirst().toInt(&ok);
            if (!ok || settle < 0)
                return UsageError(QStringLiteral("--settle needs a number of seconds"));
        } else if (argument == u"--then") {
            then = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if (then == u"move")
                moveTo = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if ((then != u"keep" && then != u"delete" && then != u"move") ||
                (then == u"move" && (moveTo.isEmpty() || moveTo.startsWith(u"--"))))
                return UsageError(QStringLiteral("--then needs keep, delete or move DIR"));
            moveTo = moveTo.isEmpty() ? QString() : QFileInfo(moveTo).absoluteFilePath();
        } else if (argument == u"--root" || argument == u"--preview" ||
                   argument == u"--beside-source" || argument == u"--delete-source") {
            return UsageError(argument +
                              QStringLiteral(" is not for watch (see --then and --out)"));
        } else if (valued.contains(argument)) {
            const QString value = arguments.isEmpty() ? QString() : arguments.takeFirst();
            jobArguments << argument << value;
            if (argument == u"--out")
                out = QFileInfo(value).absoluteFilePath();
        } else if (argument.startsWith(u"--")) {
            jobArguments << argument;
        } else if (QFileInfo(argument).isDir()) {
            folders << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        } else {
            return UsageError(argument + QStringLiteral(" is not a folder"));
        }
    }
    if (folders.isEmpty())
        return UsageError(QStringLiteral("watch needs a FOLDER"));
    // The outputs must not come back as sources: they go to a folder given here, which is
    // never watched even when it lies below a watched one.
    if (out.isEmpty())
        return UsageError(QStringLiteral("watch needs --out DIR"));
    const JobArguments checked =
        ParseJobArguments(job, jobArguments + QStringList{QStringLiteral("--")} + folders,
                          convert ? QStringList{"mp4", "flv", "mov", "mkv", "ts", "wmv", "mp3"}
                                  : QStringList{"mp4", "flv", "mov", "mkv", "ts", "wmv"},
                          convert);
    if (!checked.error.isEmpty() && checked.error != u"no video found in the SOURCE folders")
        return UsageError(checked.error);

    TimeStampLines() = true;
    FolderWatch::Settings settings;
    settings.folders = folders;
    settings.journalFolder = RunDirectory() + QStringLiteral("/data/watch");
    settings.settleSeconds = settle;
    settings.skipFolders << out;
    if (!moveTo.isEmpty())
        settings.skipFolders << moveTo;
    settings.opens = &FolderWatch::OpensAsVideo;
    FolderWatch* watchRef = nullptr;
    settings.run = [&](const QStringList& files) {
        QHash<QString, QString> results;
        // A run per watched folder, so that --keep-tree knows where the tree starts.
        QHash<QString, QStringList> byRoot;
        for (const QString& file : files)
            byRoot[watchRef->rootOf(file)] << file;
        for (auto it = byRoot.cbegin(); it != byRoot.cend() && !CommandStop().endRequested();
             ++it) {
            {
                std::lock_guard lock(FinalStatusesMutex());
                FinalStatuses().clear();
            }
            const QStringList line =
                jobArguments +
                QStringList{QStringLiteral("--root"), it.key(), QStringLiteral("--")} + it.value();
            convert ? ConvertCommand(line) : EditCommand(line);
            std::lock_guard lock(FinalStatusesMutex());
            for (const QString& file : it.value()) {
                if (!FinalStatuses().contains(file) || CommandStop().endRequested())
                    continue; // not finished: done again at the next start
                const QString status = FinalStatuses().value(file);
                const bool good =
                    status == u"任务完成" || status == u">任务完成<" || status == u"已跳过";
                results.insert(file, good ? QString() : status);
                if (good && then == u"delete")
                    QFile::remove(file);
                else if (good && then == u"move" && !MoveSource(file, it.key(), moveTo))
                    QTextStream(stderr) << "lanying-cli: " << file << QStringLiteral("：无法移到 ")
                                        << moveTo << '\n';
            }
        }
        return results;
    };
    QTextStream(stderr) << QStringLiteral("lanying-cli: 正在监视：")
                        << folders.join(QStringLiteral("、")) << '\n';
    FolderWatch watch(settings);
    watchRef = &watch;
    // A signal ends the watch between looks (a running job ends its tool itself).
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, [] {
        if (CommandStop().endRequested())
            QCoreApplication::exit(130);
    });
    ending.start(200);
    QMetaObject::invokeMethod(&watch, &FolderWatch::look, Qt::QueuedConnection);
    const int status = QCoreApplication::exec();
    return CommandStop().endRequested() ? 130 : status;
}
