// lanying-cli watch: convert or edit every complete video below some folders, now and as they
// come.
#include "cli/clicommon.h"
#include "cli/commands.h"

#include "app/rundirectory.h"
#include "lists/folderwatch.h"
#include "runner/fileops.h"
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
        } else if (argument == u"-h" || argument == u"--help") {
            jobArguments << QStringLiteral("--help");
        } else if (argument.startsWith(u"--")) {
            jobArguments << argument;
        } else if (QFileInfo(argument).isDir()) {
            folders << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        } else {
            return UsageError(argument + QStringLiteral(" is not a folder"));
        }
    }
    const auto command = convert ? &ConvertCommand : &EditCommand;
    if (jobArguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout)
            << QStringLiteral("lanying-cli watch %1 [options] --out DIR [--settle SECONDS] "
                              "[--then keep|delete|move DIR] FOLDER...\n\n"
                              "  --settle SECONDS   how long a file must stay unchanged (and "
                              "closed by every writer) before it is taken (default 5)\n"
                              "  --then WHAT        what becomes of a source after a checked "
                              "result: keep (default), delete, move DIR\n\n"
                              "The options of %1 (--out is required):\n")
                   .arg(job);
        return command({QStringLiteral("--help")}, nullptr);
    }
    if (folders.isEmpty())
        return UsageError(QStringLiteral("watch needs a FOLDER"));
    // The outputs must not come back as sources: they go to a folder given here, which is
    // never watched even when it lies below a watched one.
    if (out.isEmpty())
        return UsageError(QStringLiteral("watch needs --out DIR"));
    const QString resolvedOut = ResolvedPath(out);
    for (const QString& folder : std::as_const(folders)) {
        const QString resolved = ResolvedPath(folder);
        if (resolved == resolvedOut || resolved.startsWith(resolvedOut + u'/'))
            return UsageError(QStringLiteral("--out %1 is the watched folder %2 or holds it: the "
                                             "new files would be taken as sources")
                                  .arg(out, folder));
    }
    // Every option is read and checked once, before any file is taken: a watch that cannot
    // run says so now, not at every file.
    WatchHooks check;
    check.checkOnly = true;
    if (const int checked = command(jobArguments, &check); checked != 0)
        return checked;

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
    WatchHooks hooks;
    // Only an output this watch made from the same source is replaced (or kept, with "skip");
    // a same-named video from another folder gets a name of its own.
    hooks.ownsOutput = [&watchRef](const QString& source, const QString& output) {
        const QString made = watchRef->outputOf(source);
        return !made.isEmpty() && ResolvedPath(made) == ResolvedPath(output);
    };
    QString currentRoot;
    hooks.finished = [&](const EntryResult& result) -> QString {
        FolderWatch& watch = *watchRef;
        const QString& source = result.source;
        if (CommandStop().endRequested() && !result.succeeded)
            return result.status; // not finished: done again at the next start
        if (!result.succeeded) {
            watch.finished(source, result.status, QString());
            return result.status;
        }
        if (result.skipped) {
            // Nothing was made from it: its source stays, whatever --then says.
            watch.finished(source, QString(), result.output);
            return result.status;
        }
        // The result counts only for the file the job read: one written to since (a download
        // that went on) is kept and done again, and what was made from the part is removed.
        const FileVersion read = watch.takenVersion(source);
        const FileVersion now = FileVersion::Of(source);
        if (now != read || !OpenForWriting({now.identity}).isEmpty()) {
            DeleteFileAt(result.output);
            const QString reason = QStringLiteral("源文件在处理时改变了，稍后按新文件重做");
            QTextStream(stderr) << "lanying-cli: " << source << QStringLiteral("：") << reason
                                << '\n';
            watch.finished(source, reason, QString());
            return reason;
        }
        watch.finished(source, QString(), result.output);
        if (then == u"delete") {
            if (!QFile::remove(source))
                QTextStream(stderr) << "lanying-cli: " << source << QStringLiteral("：无法删除")
                                    << '\n';
        } else if (then == u"move" && !MoveSource(source, currentRoot, moveTo)) {
            QTextStream(stderr) << "lanying-cli: " << source << QStringLiteral("：无法移到 ")
                                << moveTo << '\n';
        }
        return result.status;
    };
    settings.run = [&](const QStringList& files) {
        // A run per watched folder, so that --keep-tree knows where the tree starts.
        QMap<QString, QStringList> byRoot;
        for (const QString& file : files)
            byRoot[watchRef->rootOf(file)] << file;
        for (auto it = byRoot.cbegin(); it != byRoot.cend() && !CommandStop().endRequested();
             ++it) {
            currentRoot = it.key();
            const QStringList line =
                jobArguments +
                QStringList{QStringLiteral("--root"), it.key(), QStringLiteral("--")} + it.value();
            command(line, &hooks);
        }
    };
    FolderWatch watch(settings);
    watchRef = &watch;
    if (const QString taken = watch.claimFolders(); !taken.isEmpty())
        return UsageError(taken);
    QTextStream(stderr) << QStringLiteral("lanying-cli: 正在监视：")
                        << folders.join(QStringLiteral("、")) << '\n';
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
