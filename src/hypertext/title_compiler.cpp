#include "hypertext/title_compiler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <map>

namespace hypertext {

bool splitHotspotData(const QString& data, QString* target, QString* pane)
{
    const qsizetype q1 = data.indexOf(u'\'');
    const qsizetype q2 = q1 < 0 ? -1 : data.indexOf(u'\'', q1 + 1);
    const qsizetype q3 = q2 < 0 ? -1 : data.indexOf(u'\'', q2 + 1);
    const qsizetype q4 = q3 < 0 ? -1 : data.indexOf(u'\'', q3 + 1);
    if (q4 < 0)
        return false;
    *target = data.mid(q1 + 1, q2 - q1 - 1);
    *pane = data.mid(q3 + 1, q4 - q3 - 1);
    return true;
}

namespace {

// A path under dir whose every component is matched without regard to case,
// as the program's DOS paths are; empty when there is none.
QString findWithoutCase(const QString& dir, const QString& relative)
{
    QString current = dir;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        const QDir d(current);
        QString found;
        for (const QString& entry :
             d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current = d.filePath(found);
    }
    return current;
}

} // namespace

void TitleCompiler::error(const QString& file, int line, const QString& message)
{
    m_diagnostics.push_back({file, line, message});
}

void TitleCompiler::addSourceFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error(path, 0, QStringLiteral("cannot read the file"));
        return;
    }
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        error(path, 0, QStringLiteral("the file is not UTF-8 text"));
        return;
    }
    addSource(path, text, QFileInfo(path).absolutePath());
}

void TitleCompiler::addSource(const QString& fileName, const QString& text, const QString& baseDir)
{
    TopicSource parsed = parseTopicSource(fileName, text);
    m_diagnostics.insert(m_diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    m_sources.push_back({baseDir, std::move(parsed.topics)});
}

bool TitleCompiler::compile(const QString& outputPath)
{
    TitleWriter writer(m_name);
    struct Place
    {
        QString file;
        int line;
    };
    std::map<int32_t, Place> numbers;
    std::map<QString, Place> contexts;
    int32_t last = 0;

    // Numbers and context strings first, so that hotspots may point forward.
    for (Source& src : m_sources) {
        for (SourceTopic& t : src.topics) {
            if (t.data.number == 0) {
                if (last >= kMaxTopicNumber) {
                    error(t.file, t.line, QStringLiteral("no topic number left"));
                    continue;
                }
                t.data.number = last + 1;
            }
            last = t.data.number;
            if (auto it = numbers.find(t.data.number); it != numbers.end())
                error(t.file, t.line,
                      QStringLiteral("topic number %1 is already used at %2:%3")
                          .arg(t.data.number)
                          .arg(it->second.file)
                          .arg(it->second.line));
            else
                numbers[t.data.number] = {t.file, t.line};
            const QString key = t.data.context.toCaseFolded();
            if (auto it = contexts.find(key); it != contexts.end())
                error(t.file, t.line,
                      QStringLiteral("context string %1 is already defined at %2:%3")
                          .arg(t.data.context, it->second.file)
                          .arg(it->second.line));
            else
                contexts[key] = {t.file, t.line};
        }
    }

    std::map<QString, std::pair<QByteArray, Place>> pictures;
    for (const Source& src : m_sources) {
        for (const SourceTopic& t : src.topics) {
            for (const RichText* rt : {&t.heading, &t.body}) {
                for (const RichTextImage& img : rt->images) {
                    const QString path = findWithoutCase(src.baseDir, img.source);
                    QFile f(path);
                    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
                        error(t.file, img.line,
                              QStringLiteral("picture %1 not found").arg(img.source));
                        continue;
                    }
                    const QByteArray data = f.readAll();
                    QBuffer buf;
                    buf.setData(data);
                    QImageReader reader(&buf);
                    if (!reader.canRead()) {
                        error(t.file, img.line,
                              QStringLiteral("picture %1 is not a readable image").arg(img.source));
                        continue;
                    }
                    auto [it, fresh] =
                        pictures.try_emplace(img.source, data, Place{t.file, img.line});
                    if (!fresh && it->second.first != data)
                        error(t.file, img.line,
                              QStringLiteral("picture name %1 stands for another file at %2:%3")
                                  .arg(img.source, it->second.second.file)
                                  .arg(it->second.second.line));
                }
                for (const RichTextLink& link : rt->links) {
                    QString target, pane;
                    if (!splitHotspotData(link.data, &target, &pane)) {
                        error(t.file, link.line,
                              QStringLiteral("hotspot data \"%1\" needs a target and a pane "
                                             "word, each between single quotes")
                                  .arg(link.data));
                        continue;
                    }
                    const QString word = pane.trimmed();
                    if (word == u"master" || word == u"details" || word == u"popup") {
                        if (!contexts.count(target.toCaseFolded()))
                            error(t.file, link.line,
                                  QStringLiteral("hotspot target %1 is not a topic of the title")
                                      .arg(target));
                    } else if (word == u"example" || word == u"tips") {
                        const QString rel = word == u"example"
                                                ? QStringLiteral("examples/%1.bmp").arg(target)
                                                : QStringLiteral("Images/%1").arg(target);
                        if (!m_home.isEmpty() &&
                            (target.isEmpty() || findWithoutCase(m_home, rel).isEmpty()))
                            error(t.file, link.line,
                                  QStringLiteral("%1 picture %2 is not in the home directory")
                                      .arg(word == u"example" ? QStringLiteral("example")
                                                              : QStringLiteral("tip"),
                                           rel));
                    } else {
                        error(t.file, link.line,
                              QStringLiteral("unknown pane word '%1' (master, details, example, "
                                             "tips or popup)")
                                  .arg(pane));
                    }
                }
            }
            writer.addTopic(t.data);
        }
    }
    if (!m_diagnostics.empty())
        return false;
    for (const auto& [name, entry] : pictures)
        writer.addPicture(name, entry.first);
    QString why;
    if (!writer.write(outputPath, &why)) {
        error(outputPath, 0, why);
        return false;
    }
    return true;
}

} // namespace hypertext
