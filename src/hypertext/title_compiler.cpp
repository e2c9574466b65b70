/*
 * Turns parsed topic sources into one title in two stages. While sources are added, each topic
 * gets its number, is offered to the writer and is cut down to the fields the later checks read.
 * compile() then resolves pictures and hotspots against the topics of all sources together, so a
 * hotspot may lead to a topic of a later source. Problems gather in m_diagnostics, and the title
 * is written only when that list is still empty after the checks. Add the sources first and call
 * compile() last, because a compile that succeeds lets go of the topics, numbers and context
 * strings.
 */
#include "hypertext/title_compiler.h"

#include "hypertext/topic_document.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <map>

namespace hypertext {

// Each search starts one past the quote before it, and a failed search hands -1 down the chain, so
// testing q4 covers all four. For 'wills','popup' the quotes are at 0, 6, 8 and 14, which gives
// mid(1, 5) = wills and mid(9, 5) = popup. On false neither output is touched.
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
    // Goes down one component at a time, replacing each with the spelling found on disk. An empty
    // relative path gives dir itself, and ".." matches nothing because the listing leaves it out.
    // The last component may turn out to be a directory, so callers that need a file must still
    // open it.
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

// The key must be folded just as compile() folds a topic's context when it looks up the pane. A
// second call for the same context replaces the size.
void TitleCompiler::setPaneSize(const QString& context, QSize size)
{
    m_panes[context.toCaseFolded()] = size;
}

void TitleCompiler::addSourceFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be used is still entered as a source: finishDiagnostics() ranks
        // problems by the source's place in this list, and compile() also guards this path against
        // being overwritten.
        m_sources.push_back({path, QFileInfo(path).absoluteFilePath(), {}, {}, {}});
        error(path, 0, QStringLiteral("cannot read the file"));
        return;
    }
    QByteArray bytes = f.readAll();
    // Editors that mark UTF-8 with a byte-order mark: the mark is no text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts U+FFFD in place of bytes that are not UTF-8, so encoding the text again
    // exposes them: a lone byte E9 comes back as EF BF BD and the comparison fails.
    if (text.toUtf8() != bytes) {
        m_sources.push_back({path, QFileInfo(path).absoluteFilePath(), {}, {}, {}});
        error(path, 0, QStringLiteral("the file is not UTF-8 text"));
        return;
    }
    addSource(path, text, QFileInfo(path).absolutePath());
    // addSource() adds exactly one source, at the end, and leaves its path empty; the path is what
    // lets compile() recognise this file as the output.
    m_sources.back().path = QFileInfo(path).absoluteFilePath();
}

// Numbering runs on from the topic before, not from the highest number so far: an unnumbered
// topic, one numbered 10, an unnumbered one, one numbered 5 and an unnumbered one get 1, 10, 11, 5
// and 6. Problems wait in m_numberingProblems until compile() merges them.
void TitleCompiler::number(SourceTopic& t)
{
    auto problem = [&](const QString& message) {
        m_numberingProblems.push_back({t.file, t.line, message});
    };
    ++m_topicCount;
    if (t.data.number == 0) {
        // With no number left the topic keeps 0 and its context string is not recorded, but it has
        // been counted, so the sources are not reported as holding no topic.
        if (m_last >= kMaxTopicNumber) {
            problem(QStringLiteral("no topic number left"));
            return;
        }
        t.data.number = m_last + 1;
    }
    m_last = t.data.number;
    // The first topic to use a number keeps the entry, so every later clash points back to that
    // place. The clashing topic has still moved m_last, and the numbering goes on from it.
    if (auto it = m_numbers.find(t.data.number); it != m_numbers.end())
        problem(QStringLiteral("topic number %1 is already used at %2:%3")
                    .arg(t.data.number)
                    .arg(it->second.file)
                    .arg(it->second.line));
    else
        m_numbers[t.data.number] = {t.file, t.line};
    // Two context strings that differ only in case clash here. The spelling is stored beside the
    // folded key because master hotspots are later compared with it exactly.
    const QString key = t.data.context.toCaseFolded();
    if (auto it = m_contexts.find(key); it != m_contexts.end())
        problem(QStringLiteral("context string %1 is already defined at %2:%3")
                    .arg(t.data.context, it->second.place.file)
                    .arg(it->second.place.line));
    else
        m_contexts[key] = {{t.file, t.line}, t.data.context};
}

// Hands the parsed topics to the writer one by one, keeping a CheckedTopic for each. The kept list
// has the same indexes as the parsed one, and the refused texts are filed under those indexes.
void TitleCompiler::addSource(const QString& fileName, const QString& text, const QString& baseDir)
{
    TopicSource parsed = parseTopicSource(fileName, text);
    m_diagnostics.insert(m_diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    std::map<std::size_t, std::pair<QByteArray, QByteArray>> refused;
    // A conversion keeps the room of the longest text it could have made.
    auto exactUtf8 = [](const QString& s) {
        QByteArray b = s.toUtf8();
        b.squeeze();
        return b;
    };
    // Numbers first, so that the writer takes each topic as it comes; what
    // the checks need is kept.
    std::vector<CheckedTopic> kept;
    kept.reserve(parsed.topics.size());
    for (std::size_t i = 0; i < parsed.topics.size(); ++i) {
        SourceTopic& t = parsed.topics[i];
        number(t);
        // The number must be set by now, as the writer files the topic under it. compile()
        // measures refused topics too, and the writer does not have their texts, so they are kept
        // here.
        if (!m_writer.addTopic(t.data, t.data.heading.toUtf8(), t.data.body.toUtf8()))
            refused[i] = {exactUtf8(t.data.heading), exactUtf8(t.data.body)};
        kept.push_back({t.data.number,
                        t.line,
                        t.data.context,
                        {{std::move(t.heading.images), std::move(t.heading.links)},
                         {std::move(t.body.images), std::move(t.body.links)}}});
        // These lists live until compile() has checked them, so their spare capacity is given
        // back.
        for (CheckedTopic::Region& r : kept.back().regions) {
            r.images.shrink_to_fit();
            r.links.shrink_to_fit();
        }
        // Drops this topic's texts before the next one is handled, so the parsed copy shrinks as
        // the loop goes on.
        t = SourceTopic();
    }
    // The path stays empty for a text from memory, which has no file that the output could
    // overwrite.
    m_sources.push_back({fileName, {}, baseDir, std::move(kept), std::move(refused)});
}

void TitleCompiler::finishDiagnostics()
{
    // By source, in the order given, then by line; problems of no source
    // (the output) come last.
    std::map<QString, size_t> order;
    // emplace() keeps the first index when a file name was added twice, so the problems of both
    // share one rank and stay together.
    for (size_t i = 0; i < m_sources.size(); ++i)
        order.emplace(m_sources[i].fileName, i);
    auto rank = [&](const Diagnostic& d) {
        const auto it = order.find(d.file);
        return std::pair{it == order.end() ? m_sources.size() : it->second, d.line};
    };
    // The sort is stable, so several problems on one line stay in the order in which they were
    // found.
    std::stable_sort(m_diagnostics.begin(), m_diagnostics.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) { return rank(a) < rank(b); });

    // A source gone wrong throughout (a run of text pasted in, a tag never
    // closed) would bury its first problems under thousands of the same:
    // each file lists its first ones and counts the rest.
    std::vector<Diagnostic> kept;
    kept.reserve(std::min<size_t>(m_diagnostics.size(), 4 * kMaxProblemsPerFile));
    // After the sort a file's problems lie side by side, and each pass takes one such run. With
    // 250 problems the first 100 are kept, and a line placed at the 101st says that 150 more are
    // not listed.
    for (size_t i = 0; i < m_diagnostics.size();) {
        size_t end = i;
        while (end < m_diagnostics.size() && m_diagnostics[end].file == m_diagnostics[i].file)
            ++end;
        const size_t listed = std::min(end - i, kMaxProblemsPerFile);
        kept.insert(kept.end(), m_diagnostics.begin() + qsizetype(i),
                    m_diagnostics.begin() + qsizetype(i + listed));
        if (listed < end - i) {
            const Diagnostic& first = m_diagnostics[i + listed];
            kept.push_back({first.file, first.line,
                            QStringLiteral("%1 more problems from here on are not listed")
                                .arg(end - i - listed)});
        }
        i = end;
    }
    m_diagnostics = std::move(kept);
}

// Measures with the same TopicDocument layout for heading and body, rounding heights up to whole
// pixels. It only reports; the topic itself is not changed.
void TitleCompiler::checkTopicHeight(const QString& file, const CheckedTopic& t,
                                     const std::pair<QByteArray, QByteArray>& text, QSize pane)
{
    // As the display control lays the topic out: the heading stays above,
    // the body scrolls in the rest of the pane.
    TopicDocument heading(nullptr, QString::fromUtf8(text.first));
    int headingHeight = 0;
    // A blank heading takes no room. A heading taller than the pane is cut to the pane's height,
    // so the body's room never falls below zero.
    if (!heading.isBlank()) {
        heading.layoutForWidth(pane.width());
        headingHeight = std::min(int(std::ceil(heading.height())), pane.height());
    }
    TopicDocument body(nullptr, QString::fromUtf8(text.second));
    body.layoutForWidth(pane.width());
    const int bodyHeight = int(std::ceil(body.height()));
    // The range is the part of the body that does not fit below the heading. In a pane 400 px high
    // with a 60 px heading, a body of 33200 px leaves 33200 - 340 = 32860, which is over 32767 and
    // is reported.
    const int range = bodyHeight - (pane.height() - headingHeight);
    if (range > kMaxScroll)
        error(file, t.line,
              QStringLiteral("topic %1 is %2 px tall in its pane %3 px wide, more than the "
                             "pane can scroll (%4 px): its end cannot be reached; split it")
                  .arg(t.context)
                  .arg(bodyHeight)
                  .arg(pane.width())
                  .arg(kMaxScroll));
}

// Runs every check before it writes anything, so that one run reports as many problems as
// possible. The exceptions are a second call and an output that is one of the sources, which end
// it at once.
bool TitleCompiler::compile(const QString& outputPath)
{
    if (m_compiled) {
        error(outputPath, 0, QStringLiteral("the sources were compiled already"));
        return false;
    }
    // Set before the checks, so a compile that fails uses up the compiler as well.
    m_compiled = true;
    m_writer.setName(m_name);
    m_writer.setLanguage(*m_language);

    // A title written over one of its own sources would lose that source.
    const QFileInfo out(outputPath);
    for (const Source& src : m_sources) {
        if (src.path.isEmpty())
            continue;
        const QFileInfo in(src.path);
        // Canonical paths see through symbolic links, but Qt gives an empty one for a file that
        // does not exist. When either file is missing the absolute paths are compared instead.
        const bool same = in.exists() && out.exists()
                              ? in.canonicalFilePath() == out.canonicalFilePath()
                              : in.absoluteFilePath() == out.absoluteFilePath();
        if (same) {
            error(outputPath, 0,
                  QStringLiteral("the output is one of the sources (%1): name another file "
                                 "for the title")
                      .arg(src.fileName));
            finishDiagnostics();
            return false;
        }
    }

    m_diagnostics.insert(m_diagnostics.end(), m_numberingProblems.begin(),
                         m_numberingProblems.end());
    // Swapping with an empty vector gives the storage back, which clear() would not.
    std::vector<Diagnostic>().swap(m_numberingProblems);
    if (m_topicCount == 0)
        error(m_sources.empty() ? outputPath : m_sources.front().fileName, 0,
              m_sources.empty() ? QStringLiteral("no sources: give the topic sources to compile")
                                : QStringLiteral("the sources hold no topic (a topic starts "
                                                 "with @topic CONTEXT)"));

    // By the name as written in the source: the picture's bytes and the place that first used it.
    std::map<QString, std::pair<QByteArray, Place>> pictures;
    for (const Source& src : m_sources) {
        for (std::size_t i = 0; i < src.topics.size(); ++i) {
            const CheckedTopic& t = src.topics[i];
            const QString& file = src.fileName;
            for (const CheckedTopic::Region& rt : t.regions) {
                for (const RichTextImage& img : rt.images) {
                    const QString path = findWithoutCase(src.baseDir, img.source);
                    QFile f(path);
                    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
                        error(file, img.line,
                              QStringLiteral("picture %1 not found").arg(img.source));
                        continue;
                    }
                    const QByteArray data = f.readAll();
                    // The image is tested from the bytes already read, so what is tested is what
                    // will be embedded.
                    QBuffer buf;
                    buf.setData(data);
                    QImageReader reader(&buf);
                    if (!reader.canRead()) {
                        error(file, img.line,
                              QStringLiteral("picture %1 is not a readable image").arg(img.source));
                        continue;
                    }
                    // The title holds one picture per name, while each source looks in its own
                    // folder. Two folders may both have a seal.bmp if the bytes are equal, and it
                    // is embedded once; if they differ, the second use is reported with the place
                    // of the first.
                    auto [it, fresh] =
                        pictures.try_emplace(img.source, data, Place{file, img.line});
                    if (!fresh && it->second.first != data)
                        error(file, img.line,
                              QStringLiteral("picture name %1 stands for another file at %2:%3")
                                  .arg(img.source, it->second.second.file)
                                  .arg(it->second.second.line));
                }
                for (const RichTextLink& link : rt.links) {
                    QString target, pane;
                    if (!splitHotspotData(link.data, &target, &pane)) {
                        error(file, link.line,
                              QStringLiteral("hotspot data \"%1\" needs a target and a pane "
                                             "word, each between single quotes")
                                  .arg(link.data));
                        continue;
                    }
                    // Only the pane word is trimmed; spaces inside the target's quotes count as
                    // part of the target.
                    const QString word = pane.trimmed();
                    if (word == u"master" || word == u"details" || word == u"popup") {
                        // The lookup ignores case, which is enough for details and popup. If the
                        // topic is defined as Wills, a popup hotspot to wills passes, but a master
                        // one is reported below.
                        const auto known = m_contexts.find(target.toCaseFolded());
                        // The fallback list is compared with exact case and only for master; a
                        // details or popup target must be in this title.
                        if (known == m_contexts.end() && word == u"master" &&
                            m_fallback.contains(target))
                            continue;
                        if (known == m_contexts.end())
                            error(file, link.line,
                                  QStringLiteral("hotspot target %1 is not a topic of the title")
                                      .arg(target));
                        else if (word == u"master" && known->second.spelling != target)
                            // The guide loads a module by the key's prefix as written.
                            error(file, link.line,
                                  QStringLiteral("hotspot target %1 differs from the storyboard "
                                                 "%2 only in case: the guide goes to a "
                                                 "storyboard by its exact key")
                                      .arg(target, known->second.spelling));
                    } else if (word == u"example" || word == u"tips") {
                        // An example target is a bare name that gets .bmp added, while a tip
                        // target brings its own extension.
                        const QString rel = word == u"example"
                                                ? QStringLiteral("examples/%1.bmp").arg(target)
                                                : QStringLiteral("Images/%1").arg(target);
                        // An empty tip target would leave just "Images/", which finds the
                        // directory itself, so emptiness is tested separately.
                        if (!m_home.isEmpty() &&
                            (target.isEmpty() || findWithoutCase(m_home, rel).isEmpty()))
                            error(file, link.line,
                                  QStringLiteral("%1 picture %2 is not in the home directory")
                                      .arg(word == u"example" ? QStringLiteral("example")
                                                              : QStringLiteral("tip"),
                                           rel));
                    } else {
                        error(file, link.line,
                              QStringLiteral("unknown pane word '%1' (master, details, example, "
                                             "tips or popup)")
                                  .arg(pane));
                    }
                }
            }
            if (const auto pane = m_panes.find(t.context.toCaseFolded());
                pane != m_panes.end() && pane->second.width() > 0) {
                std::pair<QByteArray, QByteArray> text;
                // The refused texts are looked up first: a refused topic's number may belong to
                // the topic that used it before, and the writer would then return that topic's
                // texts.
                if (const auto kept = src.refused.find(i); kept != src.refused.end())
                    text = kept->second;
                else
                    m_writer.texts(t.number, &text.first, &text.second);
                checkTopicHeight(file, t, text, pane->second);
            }
        }
    }
    finishDiagnostics();
    // The cap in finishDiagnostics() keeps at least one problem of each file that has any, so an
    // empty list means that no check failed.
    if (!m_diagnostics.empty())
        return false;
    // The map hands the pictures over in order of name, whatever order the sources used them in.
    for (const auto& [name, entry] : pictures)
        m_writer.addPicture(name, entry.first);
    // The writer holds what it needs: what the checks read is let go of, so
    // that writing a large title has the room.
    pictures.clear();
    m_numbers.clear();
    m_contexts.clear();
    for (Source& src : m_sources) {
        std::vector<CheckedTopic>().swap(src.topics);
        src.refused.clear();
    }
    QString why;
    // The list was empty up to here, so a failed write is the only problem reported and needs no
    // sorting.
    if (!m_writer.write(outputPath, &why)) {
        error(outputPath, 0, why);
        return false;
    }
    return true;
}

} // namespace hypertext
