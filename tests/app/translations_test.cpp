// The program's translations: every text of the program has a finished
// translation in each .ts source, with the same place markers, and the
// sources hold exactly the texts of the program as it stands (a text added
// or changed without its translation fails here; make translations brings
// the sources up to date, leaving the new texts to translate).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Message
{
    QString source;
    QString comment; // what tells two uses of one text apart
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// The messages of a .ts file by context and source text (with the comment
// that tells two uses of one text apart, after a "|").
std::map<std::pair<QString, QString>, Message> readTs(const QString& path, QString* error)
{
    std::map<std::pair<QString, QString>, Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return out;
    }
    QXmlStreamReader xml(&f);
    QString context;
    Message m;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"message") {
                out[{context, m.comment.isEmpty() ? m.source : m.source + u'|' + m.comment}] = m;
                inMessage = false;
            }
            continue;
        }
        if (xml.name() == u"name" && !inMessage) {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            m = Message();
            inMessage = true;
        } else if (xml.name() == u"source") {
            m.source = xml.readElementText();
        } else if (xml.name() == u"comment") {
            m.comment = xml.readElementText();
        } else if (xml.name() == u"translation") {
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            m.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

QStringList tsFiles()
{
    return QString::fromUtf8(VARNELLE_TS_FILES).split(u'|', Qt::SkipEmptyParts);
}

// The place markers (%1, %2 ...) a text holds, in order.
QStringList markers(const QString& text)
{
    QStringList out;
    static const QRegularExpression marker(QStringLiteral("%[0-9]+"));
    for (const auto& m : marker.globalMatch(text))
        out << m.captured();
    out.sort();
    return out;
}

} // namespace

TEST(Translations, EveryTextHasAFinishedTranslationWithTheSameMarkers)
{
    ASSERT_FALSE(tsFiles().isEmpty());
    for (const QString& ts : tsFiles()) {
        QString error;
        const auto messages = readTs(ts, &error);
        ASSERT_TRUE(error.isEmpty()) << ts.toStdString() << ": " << error.toStdString();
        ASSERT_FALSE(messages.empty()) << ts.toStdString();
        for (const auto& [key, m] : messages) {
            const std::string where = (key.first + u' ' + key.second).toStdString();
            EXPECT_TRUE(m.type.isEmpty()) << where << " is " << m.type.toStdString();
            EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where << " has no translation";
            EXPECT_EQ(markers(m.translation), markers(m.source)) << where;
            // A line break of a message stays a line break.
            EXPECT_EQ(m.translation.count(u'\n'), m.source.count(u'\n')) << where;
        }
    }
}

TEST(Translations, TheSourcesHoldExactlyTheProgramsTexts)
{
    const QStringList args = QString::fromUtf8(VARNELLE_LUPDATE_ARGS).split(u'|');
    for (const QString& ts : tsFiles()) {
        QTemporaryDir tmp;
        const QString fresh = tmp.filePath(QFileInfo(ts).fileName());
        ASSERT_TRUE(QFile::copy(ts, fresh));
        QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(VARNELLE_LUPDATE),
                      args + QStringList{QStringLiteral("-ts"), fresh});
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

        QString error;
        const auto committed = readTs(ts, &error);
        const auto current = readTs(fresh, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const auto& [key, m] : current)
            EXPECT_TRUE(committed.count(key))
                << (key.first + u' ' + key.second).toStdString()
                << " is a text of the program that " << ts.toStdString()
                << " lacks: run make translations and translate it";
        for (const auto& [key, m] : committed)
            EXPECT_TRUE(current.count(key))
                << (key.first + u' ' + key.second).toStdString()
                << " is no longer a text of the program: run make translations";
    }
}
