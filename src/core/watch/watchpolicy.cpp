#include "watchpolicy.h"

#include "folderwatch.h"
#include "tool/fileops.h"
#include "tool/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MoveKeepingBoth(const QString& from, const QString& to)
{
    const QString folder = QFileInfo(to).absolutePath();
    if (!EnsureFolder(folder))
        return {};
    const PlannedOutput place{to, {}, {}};
    if (const PlacedOutput moved = PlaceOutput(from, place); moved.ok)
        return moved.path;
    const QString copy = ReserveTemporaryFile(folder, QFileInfo(to).suffix());
    if (copy.isEmpty())
        return {};
    QFile::remove(copy); // reserved empty: the copy takes its name
    const QDateTime written = QFileInfo(from).lastModified();
    if (!QFile::copy(from, copy)) {
        QFile::remove(copy);
        return {};
    }
    // A move keeps the file's time, across file systems too.
    QFile copied(copy);
    if (copied.open(QIODevice::ReadWrite)) {
        copied.setFileTime(written, QFileDevice::FileModificationTime);
        copied.close();
    }
    const PlacedOutput placed = PlaceOutput(copy, place);
    if (!placed.ok) {
        QFile::remove(copy);
        return {};
    }
    if (!QFile::remove(from)) {
        // The source cannot go (a folder the user may not change): no second copy stays.
        QFile::remove(placed.path);
        return {};
    }
    return placed.path;
}

namespace {

// Where a watched source is while the watch decides over it.
struct HeldSource
{
    enum class State { AsRead, Changed, Gone };
    State state = State::AsRead;
    QString held; // put aside under a hidden name while it is checked (delete and move)
};

// Puts the source aside under a hidden name first, so that what is checked is what is then
// removed or moved: a new file that a downloader puts under the name meanwhile is another file
// and stays.
HeldSource CheckSource(const QString& source, const FileVersion& read, bool putAside)
{
    HeldSource after;
    after.held = source;
    if (putAside) {
        const QFileInfo info(source);
        after.held = FreeNameFor(info.absolutePath() + QStringLiteral("/.lanying-taking-") +
                                 info.fileName());
        // Where it cannot be put aside (a folder the user may not change), it is checked where
        // it is, and its removal will fail and say so.
        if (MoveWithoutReplacing(source, after.held) != MoveOutcome::Moved)
            after.held = source;
    }
    const FileVersion now = FileVersion::Of(after.held);
    if (!now.isValid())
        after.state = HeldSource::State::Gone;
    else if (now != read || !OpenForWriting({now.identity}).isEmpty())
        after.state = HeldSource::State::Changed;
    return after;
}

} // namespace

WatchPolicy::WatchPolicy(FolderWatch& watch, Then then, QString moveFolder)
    : m_watch(watch), m_then(then), m_moveFolder(std::move(moveFolder))
{
}

void WatchPolicy::say(const QString& source, const QString& text) const
{
    if (note)
        note(source + QStringLiteral("：") + text);
}

bool WatchPolicy::ownsOutput(const QString& source, const QString& output)
{
    std::lock_guard lock(m_mutex);
    return m_watch.madeFrom(source, output);
}

QString WatchPolicy::entryFinished(const EntryResult& result)
{
    std::lock_guard lock(m_mutex);
    const QString& source = result.source;
    switch (result.outcome) {
    case EntryOutcome::Stopped:
        return result.status; // not finished: done again at the next start
    case EntryOutcome::Failed:
        if (SaysDiskFull(result.log)) {
            // Not the file's fault: tried again when there may be room, and at the next start.
            m_watch.retryLater(source);
            say(source, QCoreApplication::translate("WatchPolicy",
                                                    "磁盘空间不足，稍后（或下次启动监视时）再试"));
        } else {
            m_watch.finished(source, result.status, QString());
        }
        return result.status;
    case EntryOutcome::Skipped:
        // Nothing was made from it: its source stays, whatever becomes of done ones.
        m_watch.finished(source, QString(), result.output);
        return result.status;
    case EntryOutcome::Done:
    case EntryOutcome::DoneWithDamage:
        break;
    }
    const bool letGo = m_then != Then::Keep && result.outcome == EntryOutcome::Done;
    const HeldSource after = CheckSource(source, m_watch.takenVersion(source), letGo);
    const auto putBack = [&] {
        if (after.held == source)
            return;
        const QString back = MoveKeepingBoth(after.held, source);
        if (back.isEmpty())
            say(source,
                QCoreApplication::translate("WatchPolicy", "无法放回，它在 %1").arg(after.held));
        else if (back != source)
            say(source, QCoreApplication::translate("WatchPolicy", "已放回为 %1").arg(back));
    };
    if (after.state == HeldSource::State::Gone) {
        // Taken away by the user meanwhile: the output is of the file as it was.
        m_watch.finished(source, QString(), result.output);
        return result.status;
    }
    if (after.state == HeldSource::State::Changed) {
        // Written to while its job ran (a download that went on): kept, and done again.
        putBack();
        DeleteFileAt(result.output);
        const QString reason =
            QCoreApplication::translate("WatchPolicy", "源文件在处理时改变了，稍后按新文件重做");
        say(source, reason);
        m_watch.finished(source, reason, QString());
        return reason;
    }
    if (!m_watch.finished(source, QString(), result.output)) {
        // Without its record a restart would not know the output: the source stays.
        putBack();
        return result.status;
    }
    if (m_then != Then::Keep && result.outcome == EntryOutcome::DoneWithDamage) {
        say(source, QCoreApplication::translate(
                        "WatchPolicy", "源文件有损坏，新文件可能不完整：源文件保留，未删除或移走"));
        return result.status;
    }
    if (m_then == Then::Delete) {
        if (!QFile::remove(after.held)) {
            putBack();
            say(source, QCoreApplication::translate("WatchPolicy", "无法删除"));
        }
    } else if (m_then == Then::Move) {
        const QString target =
            QDir(m_moveFolder).filePath(QDir(m_watch.rootOf(source)).relativeFilePath(source));
        if (MoveKeepingBoth(after.held, target).isEmpty()) {
            putBack();
            say(source, QCoreApplication::translate("WatchPolicy", "无法移到 %1，已留在原处")
                            .arg(m_moveFolder));
        }
    }
    return result.status;
}
