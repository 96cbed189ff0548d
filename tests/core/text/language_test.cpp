#include "settings/rundirectory.h"
#include "support/testsupport.h"
#include "text/language.h"

#include <QFile>

// The stored choice wins; without one the system's language decides, Chinese only for Chinese.
TEST(Language, TheChoiceThenTheSystem)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    const QLocale german(QLocale::German);
    EXPECT_EQ(LanguageOf("zh", german), Language::Chinese);
    EXPECT_EQ(LanguageOf("en", chinese), Language::English);
    EXPECT_EQ(LanguageOf("", chinese), Language::Chinese);
    EXPECT_EQ(LanguageOf("", taiwan), Language::Chinese);
    EXPECT_EQ(LanguageOf("", german), Language::English);
    EXPECT_EQ(LanguageOf("fr", QLocale::c()), Language::English) << "an unknown word follows";
    EXPECT_EQ(ChoiceWord(Language::English), "en");
}

using GuideTest = RunDirectoryFixture;

// The guide links open the guide of the interface's language, the Chinese one where the
// English one is missing.
TEST_F(GuideTest, TheGuideOfTheLanguage)
{
    for (const char* name : {"guide.html", "guide-en.html"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(UserGuidePath(Language::English), path("guide-en.html"));
    EXPECT_EQ(UserGuidePath(Language::Chinese), path("guide.html"));
    QFile::remove(path("guide-en.html"));
    EXPECT_EQ(UserGuidePath(Language::English), path("guide.html"));
}
