#include "fileops.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <filesystem>

bool EnsureFolder(const QString& path)
{
    return QDir().mkpath(path);
}

bool CopyFileTo(const QString& sourcePath, const QString& targetPath)
{
    if (!QFile::exists(sourcePath))
        return false;
    if (QFileInfo(sourcePath) == QFileInfo(targetPath))
        return true;
    QFile::remove(targetPath);
    return QFile::copy(sourcePath, targetPath);
}

void DeleteFileAt(const QString& path)
{
    QFile::remove(path);
}

qint64 FileSizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool SamePath(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool ReplaceFile(const QString& finishedPath, const QString& targetPath)
{
    std::error_code error;
    std::filesystem::rename(finishedPath.toStdString(), targetPath.toStdString(), error);
    return !error;
}

void Wait(int milliseconds)
{
    if (QThread::currentThread()->eventDispatcher()) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
}
