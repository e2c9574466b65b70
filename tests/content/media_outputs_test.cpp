// The build steps of the demonstration's media name every file they make,
// so that a file missing from the home directory is made again.
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The names in the first column of a content list.
QStringList names(const QString& list)
{
    QFile f(QStringLiteral(VARNELLE_TEST_SOURCE "/content/sampler/") + list);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << list.toStdString();
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || !line.contains(u'|'))
            continue;
        out << line.section(u'|', 0, 0).trimmed();
    }
    return out;
}

} // namespace

TEST(SampleTitleBuild, EveryMediaFileIsAnOutputOfItsStep)
{
    if (QStringLiteral(VARNELLE_GENERATOR) != QLatin1String("Ninja"))
        GTEST_SKIP() << "the build's outputs are read from Ninja";
    QProcess ninja;
    ninja.start(QStringLiteral(VARNELLE_MAKE_PROGRAM),
                {QStringLiteral("-C"), QStringLiteral(VARNELLE_BUILD), QStringLiteral("-t"),
                 QStringLiteral("targets"), QStringLiteral("all")});
    ASSERT_TRUE(ninja.waitForFinished(60000));
    QSet<QString> targets;
    for (const QByteArray& line : ninja.readAllStandardOutput().split('\n'))
        targets.insert(QString::fromUtf8(line.left(line.lastIndexOf(':'))));

    QStringList expected{QStringLiteral("home/program/present.bmp"),
                         QStringLiteral("home/program/disclaim.bmp"),
                         QStringLiteral("home/Audio/short.wav"),
                         QStringLiteral("home/Audio/tab.wav"),
                         QStringLiteral("home/Audio/button.wav")};
    const QStringList pictures = names(QStringLiteral("pictures.txt"));
    const QStringList narrations = names(QStringLiteral("narration.txt"));
    const QStringList videos = names(QStringLiteral("videos.txt"));
    ASSERT_GT(pictures.size(), 60);
    ASSERT_GT(narrations.size(), 5);
    ASSERT_GT(videos.size(), 3);
    for (const QString& p : pictures)
        expected << QStringLiteral("home/Sampler/") + p + QStringLiteral(".bmp");
    for (const QString& n : narrations)
        expected << QStringLiteral("home/Sampler/") + n + QStringLiteral(".wav");
    for (const QString& v : videos)
        expected << QStringLiteral("home/Sampler/") + v + QStringLiteral(".avi")
                 << QStringLiteral("home/Sampler/") + v.toLower() + QStringLiteral("vid.bmp");
    QStringList missing;
    for (const QString& e : expected)
        if (!targets.contains(e))
            missing << e;
    EXPECT_TRUE(missing.isEmpty()) << "no build step makes: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}
