// The build steps of the demonstration's media name every file they make,
// so that a file missing from the home directory is made again.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The names of a content list: its blocks' ("picture NAME") when blockWord
// is given, else the first column of its rows ("name | ...").
QStringList names(const QString& list, const QString& blockWord = {})
{
    QFile f(QStringLiteral(VARNELLE_TEST_SOURCE "/content/sampler/") + list);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << list.toStdString();
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!blockWord.isEmpty()) {
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.size() == 2 && words[0] == blockWord)
                out << words[1];
            continue;
        }
        if (line.contains(u'|'))
            out << line.section(u'|', 0, 0).trimmed();
    }
    return out;
}

// Every file a step of the build makes, as Ninja names them (relative to
// the build folder); empty when Ninja cannot say.
QSet<QString> buildTargets()
{
    QProcess ninja;
    ninja.start(QStringLiteral(VARNELLE_MAKE_PROGRAM),
                {QStringLiteral("-C"), QStringLiteral(VARNELLE_BUILD), QStringLiteral("-t"),
                 QStringLiteral("targets"), QStringLiteral("all")});
    QSet<QString> targets;
    if (!ninja.waitForFinished(60000) || ninja.exitCode() != 0)
        return targets;
    for (const QByteArray& line : ninja.readAllStandardOutput().split('\n'))
        if (line.contains(':'))
            targets.insert(QString::fromUtf8(line.left(line.lastIndexOf(':'))));
    return targets;
}

} // namespace

TEST(SampleTitleBuild, EveryMediaFileIsAnOutputOfItsStep)
{
    if (QStringLiteral(VARNELLE_GENERATOR) != QLatin1String("Ninja"))
        GTEST_SKIP() << "the build's outputs are read from Ninja";
    const QSet<QString> targets = buildTargets();
    ASSERT_FALSE(targets.isEmpty());

    QStringList expected{
        QStringLiteral("home/program/present.bmp"),  QStringLiteral("home/program/disclaim.bmp"),
        QStringLiteral("home/program/disclaim.txt"), QStringLiteral("home/Audio/short.wav"),
        QStringLiteral("home/Audio/tab.wav"),        QStringLiteral("home/Audio/button.wav")};
    const QStringList pictures = names(QStringLiteral("pictures.txt"), QStringLiteral("picture"));
    const QStringList narrations = names(QStringLiteral("narration.txt"));
    const QStringList videos = names(QStringLiteral("videos.txt"));
    ASSERT_GT(pictures.size(), 60);
    ASSERT_GT(narrations.size(), 5);
    ASSERT_GT(videos.size(), 3);
    for (const QString& p : pictures)
        expected << QStringLiteral("home/Sampler/") + p + QStringLiteral(".bmp")
                 << QStringLiteral("home/Sampler/") + p + QStringLiteral(".txt");
    for (const QString& n : narrations)
        expected << QStringLiteral("home/Sampler/") + n + QStringLiteral(".wav");
    for (const QString& v : videos)
        expected << QStringLiteral("home/Sampler/") + v + QStringLiteral(".avi")
                 << QStringLiteral("home/Sampler/") + v.toLower() + QStringLiteral("vid.bmp");
    // Whatever the step has put into the home's Sampler folder is one of them.
    const QDir sampler(QStringLiteral(VARNELLE_BUILD "/home/Sampler"));
    for (const QString& file : sampler.entryList(QDir::Files))
        expected << QStringLiteral("home/Sampler/") + file;
    expected.removeDuplicates();
    QStringList missing;
    for (const QString& e : expected)
        if (!targets.contains(e))
            missing << e;
    EXPECT_TRUE(missing.isEmpty())
        << "no build step makes: " << missing.join(QStringLiteral(", ")).toStdString();
    // And the step promises nothing it does not make: a file it never
    // writes would have the build run it every time.
    QStringList extra;
    for (const QString& t : targets)
        if (t.startsWith(QLatin1String("home/Sampler/")) && !expected.contains(t))
            extra << t;
    EXPECT_TRUE(extra.isEmpty()) << "outputs no list names: "
                                 << extra.join(QStringLiteral(", ")).toStdString();
}

TEST(SampleTitleBuild, TheWindowsPicturesWithWordsHaveThemInEachLanguage)
{
    // The quick start, the introduction (its stage, and the one picture
    // shown without its videos), the credits and the disclaimer are words
    // on a picture: each picture has its words beside it, in English and in
    // French, made by a build step (so that a missing one is made again).
    if (QStringLiteral(VARNELLE_GENERATOR) != QLatin1String("Ninja"))
        GTEST_SKIP() << "the build's outputs are read from Ninja";
    const QSet<QString> targets = buildTargets();
    ASSERT_FALSE(targets.isEmpty());
    auto words = [](const QString& file) {
        QFile f(QStringLiteral(VARNELLE_BUILD "/") + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (const char* name : {"qstart", "intro", "netintro", "credits", "disclaim"}) {
        const QString english = QStringLiteral("home/program/%1.txt").arg(QLatin1String(name));
        const QString french = QStringLiteral("home/program/fr/%1.txt").arg(QLatin1String(name));
        for (const QString& file : {english, french}) {
            EXPECT_TRUE(targets.contains(file)) << "no build step makes " << file.toStdString();
            EXPECT_GE(words(file).count(u'\n'), 2) << file.toStdString() << " has no words";
        }
        EXPECT_NE(words(english), words(french)) << name << ": the French words are English";
    }
}
