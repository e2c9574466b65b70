#include "app/language.h"

#include "platform/dos.h"
#include "sheet/number_format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

namespace app {

namespace {

Language g_language = Language::English;
// The program's own translation and Qt's (its dialogs, such as the file
// dialog of Save as PDF), installed while French is spoken.
std::vector<std::unique_ptr<QTranslator>> g_translators;

} // namespace

QString LanguageCode(Language language)
{
    return language == Language::French ? QStringLiteral("fr") : QStringLiteral("en");
}

std::optional<Language> LanguageFromCode(const QString& code)
{
    const QString c = code.trimmed().toLower();
    const QString base = c.left(2);
    if (c.size() > 2 && c[2] != u'_' && c[2] != u'-' && c[2] != u'.' && c[2] != u'@')
        return std::nullopt;
    if (base == u"fr")
        return Language::French;
    if (base == u"en")
        return Language::English;
    return std::nullopt;
}

Language LocaleLanguage()
{
    // Qt reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
    const QStringList languages = QLocale::system().uiLanguages();
    for (const QString& l : languages)
        if (const auto language = LanguageFromCode(l))
            return *language;
    return Language::English;
}

Language ChosenLanguage(const QString& userSetting)
{
    if (langCommandLine)
        return *langCommandLine;
    if (const auto language = LanguageFromCode(userSetting))
        return *language;
    return LocaleLanguage();
}

Language CurrentLanguage()
{
    return g_language;
}

void SetLanguage(Language language)
{
    if (language == g_language)
        return;
    g_language = language;
    for (const auto& t : g_translators)
        QCoreApplication::removeTranslator(t.get());
    g_translators.clear();
    if (language == Language::French) {
        const auto install = [](const QString& name, const QString& folder) {
            auto t = std::make_unique<QTranslator>();
            if (t->load(QLocale(QLocale::French, QLocale::Canada), name, QStringLiteral("_"),
                        folder) &&
                QCoreApplication::installTranslator(t.get()))
                g_translators.push_back(std::move(t));
        };
        install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        install(QStringLiteral("varnelle"), QStringLiteral(":/i18n"));
    }
    sheet::setNumberStyle(language == Language::French ? sheet::NumberStyle::FrenchCanadian
                                                       : sheet::NumberStyle::English);
}

QString LanguageFolder(Language language)
{
    return language == Language::French ? QStringLiteral("fr") : QString();
}

QString PathInLanguage(const QString& dosPath, Language language)
{
    const QString folder = LanguageFolder(language);
    if (folder.isEmpty())
        return dosPath;
    const qsizetype slash = dosPath.lastIndexOf(u'\\');
    return dosPath.left(slash + 1) + folder + u'\\' + dosPath.mid(slash + 1);
}

QString LocalizedPath(const QString& dosPath)
{
    if (g_language == Language::English)
        return dosPath;
    const QString localized = PathInLanguage(dosPath, g_language);
    const QString host = platform::dos::hostPath(localized);
    return !host.isEmpty() && QFileInfo::exists(host) ? localized : dosPath;
}

} // namespace app
