#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The ffmpeg the tests run: the one the program would find.
QString TestToolPath();

// Runs ffmpeg directly (not through the code under test); returns its exit code.
int RunFfmpeg(const QStringList& arguments, QString* output = nullptr);

// A tiny clip made with the real tool: a test picture with a tone, H.264/AAC unless the
// extension asks for other codecs.
bool MakeClip(const QString& path, int seconds = 2, const QStringList& extraOutputArguments = {});

// What ffprobe says of a file: "format=...", "streams=..." and the like in key=value lines.
QString ProbeWithFfprobe(const QString& path, const QString& entries);

// A temporary run directory that LANYING_HOME points to for the fixture's lifetime.
class RunDirectoryFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString runDirectory() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};
