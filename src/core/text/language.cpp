/*
 * Maps the stored language choice to a language and installs the matching translators into the
 * application. The last language installed is kept in g_installed, which is what InstalledLanguage
 * reports.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

Language LanguageOf(const QString& choice, const QLocale& system)
{
    if (choice == u"zh")
        return Language::Chinese;
    if (choice == u"en")
        return Language::English;
    // Any other choice, the empty one included, follows the system locale's language.
    return system.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

QString ChoiceWord(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

namespace {
Language g_installed = Language::Chinese;
} // namespace

Language InstalledLanguage()
{
    return g_installed;
}

bool InstallLanguage(Language language)
{
    // Recorded before anything is loaded, so InstalledLanguage reports the requested language even
    // when the English file fails to load.
    g_installed = language;
    // Owned by the application, which keeps them for the rest of the process.
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    const QLocale locale = language == Language::English
                               ? QLocale(QLocale::English)
                               : QLocale(QLocale::Chinese, QLocale::China);
    // Qt's own texts are optional: a qtbase file that cannot be loaded is passed over and does not
    // change the result.
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    if (language == Language::Chinese)
        return true;
    auto* ours = new QTranslator(QCoreApplication::instance());
    // Only a failed load of the program's English file makes the call return false; Chinese always
    // returns true.
    if (!ours->load(QStringLiteral(":/i18n/lanying_en.qm")))
        return false;
    QCoreApplication::installTranslator(ours);
    return true;
}
