// The language the program speaks: how a code, the command line, the user's
// setting and the desktop choose it, what changes when it is set (the
// program's and Qt's texts, the calculators' numbers), the home's files of
// a language, and the program started on a French desktop.
#include "app/language.h"
#include "fixtures/program_env.h"
#include "sheet/number_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using app::Language;

namespace {

struct LanguageTest : ProgramTest
{
};

} // namespace

TEST(LanguageCode, ReadsTheLanguagesOfLocalesAndNothingElse)
{
    const struct
    {
        const char* code;
        std::optional<Language> language;
    } cases[] = {
        {"fr", Language::French},    {"fr_CA", Language::French},
        {"fr-CA", Language::French}, {"fr_CA.UTF-8", Language::French},
        {"FR_be", Language::French}, {"fr@euro", Language::French},
        {"en", Language::English},   {"en_GB.UTF-8", Language::English},
        {"de_DE", std::nullopt},     {"french", std::nullopt},
        {"frx", std::nullopt},       {"", std::nullopt},
        {"C", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::LanguageFromCode(QString::fromLatin1(c.code)), c.language) << c.code;
}

TEST_F(LanguageTest, TheCommandLineComesBeforeTheUsersSettingWhichComesBeforeTheDesktop)
{
    // The tests' desktop speaks English.
    EXPECT_EQ(app::LocaleLanguage(), Language::English);
    EXPECT_EQ(app::ChosenLanguage(QString()), Language::English);
    EXPECT_EQ(app::ChosenLanguage(QStringLiteral("fr")), Language::French);
    EXPECT_EQ(app::ChosenLanguage(QStringLiteral("klingon")), Language::English);
    app::langCommandLine = Language::English;
    EXPECT_EQ(app::ChosenLanguage(QStringLiteral("fr")), Language::English);
    app::langCommandLine = Language::French;
    EXPECT_EQ(app::ChosenLanguage(QString()), Language::French);
}

TEST_F(LanguageTest, SettingALanguageChangesTheProgramsTextsQtsTextsAndTheNumbers)
{
    const auto exitWord = [] { return QCoreApplication::translate("frmMain", "Exit"); };
    const auto saveWord = [] { return QCoreApplication::translate("QFileDialog", "&Save"); };
    const auto money = [] {
        return sheet::NumberFormat::render(sheet::Value::number(1234.5),
                                           QStringLiteral("#,##0.00 \"$\""));
    };
    ASSERT_EQ(exitWord(), QStringLiteral("Exit"));
    ASSERT_EQ(money(), QStringLiteral("1,234.50 $"));
    const QString englishSave = saveWord();

    app::SetLanguage(Language::French);
    EXPECT_EQ(app::CurrentLanguage(), Language::French);
    EXPECT_EQ(exitWord(), QStringLiteral("Quitter"));
    // Qt's own dialogs (the file dialog of Save as PDF) speak French too.
    EXPECT_NE(saveWord(), englishSave);
    EXPECT_EQ(money(), QStringLiteral("1\u00a0234,50 $"));

    app::SetLanguage(Language::English);
    EXPECT_EQ(exitWord(), QStringLiteral("Exit"));
    EXPECT_EQ(saveWord(), englishSave);
    EXPECT_EQ(money(), QStringLiteral("1,234.50 $"));
}

TEST_F(LanguageTest, AFileOfTheLanguageServesWhereTheHomeHasItAndTheEnglishOneOtherwise)
{
    const QString home = folder(QStringLiteral("home"));
    writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
    QDir().mkpath(home + QStringLiteral("/Images/fr"));
    writeFile(home + QStringLiteral("/Images/both.bmp"), "en");
    writeFile(home + QStringLiteral("/Images/fr/both.bmp"), "fr");
    writeFile(home + QStringLiteral("/Images/english.bmp"), "en");

    EXPECT_EQ(app::PathInLanguage(QStringLiteral("D:\\Images\\both.bmp"), Language::French),
              QStringLiteral("D:\\Images\\fr\\both.bmp"));
    EXPECT_EQ(app::PathInLanguage(QStringLiteral("D:\\Images\\both.bmp"), Language::English),
              QStringLiteral("D:\\Images\\both.bmp"));
    // English speaks from the home's own folders.
    EXPECT_EQ(app::LocalizedPath(QStringLiteral("D:\\Images\\both.bmp")),
              QStringLiteral("D:\\Images\\both.bmp"));
    app::SetLanguage(Language::French);
    EXPECT_EQ(app::LocalizedPath(QStringLiteral("D:\\Images\\both.bmp")),
              QStringLiteral("D:\\Images\\fr\\both.bmp"));
    EXPECT_EQ(app::LocalizedPath(QStringLiteral("D:\\Images\\english.bmp")),
              QStringLiteral("D:\\Images\\english.bmp"));
}

namespace {

// The program started with no settings file in a clean environment plus
// the given variables: the trace's first message, which says in the
// program's language that the settings are missing.
QString firstMessage(const QStringList& variables, const QStringList& arguments)
{
    QTemporaryDir tmp;
    const QString trace = tmp.filePath(QStringLiteral("trace.log"));
    const QString runtime = tmp.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), tmp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VARNELLE_WINDOWS"), tmp.filePath(QStringLiteral("windows")));
    env.insert(QStringLiteral("VARNELLE_PROGRAM"), tmp.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("VARNELLE_TRACE"), trace);
    for (const QString& v : variables)
        env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VARNELLE_BUILD "/bin/varnelle"), arguments);
    if (!p.waitForStarted(10000))
        return QStringLiteral("<not started>");
    QElapsedTimer clock;
    clock.start();
    QString text;
    while (clock.elapsed() < 30000 && p.state() == QProcess::Running) {
        QFile f(trace);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
        if (text.contains(QStringLiteral("msgbox")))
            break;
        QThread::msleep(50);
    }
    p.kill();
    p.waitForFinished();
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(QStringLiteral("msgbox ")))
            return line.section(u'\t', 0, 0).mid(7);
    return QStringLiteral("<no message>");
}

} // namespace

TEST(ProgramLanguage, AFrenchDesktopOrLangFrGetsFrenchAndAnyOtherEnglish)
{
    const QString french = QStringLiteral("Varnelle ne trouve pas son fichier de param");
    const QString english = QStringLiteral("Varnelle cannot find its settings file:");
    const struct
    {
        QStringList variables, arguments;
        const QString& expected;
    } cases[] = {
        {{"LANG=fr_CA.UTF-8"}, {}, french},
        {{"LANG=C.UTF-8", "LC_ALL=fr_FR.UTF-8"}, {}, french},
        {{"LANG=fr_CA.UTF-8", "LANGUAGE=en_CA:en"}, {}, english},
        {{"LANG=en_CA.UTF-8"}, {}, english},
        {{"LANG=de_DE.UTF-8"}, {}, english},
        {{"LANG=en_CA.UTF-8"}, {"--lang", "fr"}, french},
        {{"LANG=fr_CA.UTF-8"}, {"--lang=en"}, english},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(firstMessage(c.variables, c.arguments).startsWith(c.expected))
            << c.variables.join(u' ').toStdString() << ' ' << c.arguments.join(u' ').toStdString()
            << ": " << firstMessage(c.variables, c.arguments).toStdString();
}

TEST(ProgramLanguage, AnUnknownLanguageOnTheCommandLineIsRefusedWithTheUsage)
{
    QProcess p;
    p.start(QStringLiteral(VARNELLE_BUILD "/bin/varnelle"),
            {QStringLiteral("--lang"), QStringLiteral("de")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("--lang takes en or fr, not 'de'"));
}
