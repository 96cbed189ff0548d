/*
 * Runs every Google Test test inside one QApplication on Qt's offscreen platform, with a single
 * 1366×768 screen described in a temporary configuration file.
 */
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The windows are tried on the screen people use the most small: 1366×768.
    const QString screens = QDir::temp().filePath(
        QStringLiteral("lanying-tests-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile config(screens);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1366,
                         "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
    QApplication application(argc, argv);
    QFile::remove(screens);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
