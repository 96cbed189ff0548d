#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The programs the tests start speak the language of the words the tests read (a machine's
    // own locale would choose English); a test of English asks for it by name.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
