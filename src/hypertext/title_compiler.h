// Compiles topic source files into a title: gives topics without a number
// the next one, embeds the pictures they show, checks every hotspot and
// collects every problem as a "file:line: message" diagnostic.
#pragma once

#include "hypertext/search_language.h"
#include "hypertext/topic_source.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace hypertext {

// The pane words a hotspot may carry.
inline constexpr const char* kPaneWords[] = {"master", "details", "example", "tips", "popup"};

// Splits hotspot data as the program does: the text between the first pair
// of single quotes is the target, between the second pair the pane word
// (not trimmed). False when the data holds fewer than four quotes.
bool splitHotspotData(const QString& data, QString* target, QString* pane);

class TitleCompiler
{
public:
    // The home directory in which example ("examples/NAME.bmp") and tip
    // ("Images/NAME") pictures must exist; without one they are not checked.
    void setHomeDirectory(const QString& dir) { m_home = dir; }
    // The storyboards of the title this one stands beside (the English
    // title of a French one): a screen this title lacks is shown from that
    // one, so a master hotspot may lead to one of them.
    void setFallbackStoryboards(const QStringList& contexts) { m_fallback = contexts; }
    void setTitleName(const QString& name) { m_name = name; }
    // The language the topics are written in (English when not set), which
    // the title records for its search.
    void setLanguage(const SearchLanguage& language) { m_language = &language; }
    // The pane (pixels) in which the topic of that context string shows:
    // a topic too tall for the pane's 16-bit scroll range is reported.
    // Topics without a pane are not measured. Measuring needs a
    // QGuiApplication.
    void setPaneSize(const QString& context, QSize size);

    // Reads and parses one source file; pictures are found relative to its
    // folder. Sources are numbered in the order they are added, and their
    // topics numbered and handed to the title's writer as they are.
    void addSourceFile(const QString& path);
    // The same for a text already in memory.
    void addSource(const QString& fileName, const QString& text, const QString& baseDir);

    // Checks everything and, when no problem was found, writes the title.
    // Problems come in the order of the sources and of their lines, at most
    // kMaxProblemsPerFile of each file and a count of the rest. A compiler
    // compiles once: the topics are let go of as the title is written.
    bool compile(const QString& outputPath);

    const std::vector<Diagnostic>& diagnostics() const { return m_diagnostics; }

    // The most a pane scrolls, in pixels.
    static constexpr int kMaxScroll = 32767;
    // Problems listed for one file; the rest are counted in one more line.
    static constexpr size_t kMaxProblemsPerFile = 100;

private:
    // What the checks read of a topic that the writer holds: its texts wait
    // in the writer, and are read back for the checks that need them.
    struct CheckedTopic
    {
        int32_t number = 0;
        int line = 0; // of the @topic line
        QString context;
        struct Region
        {
            std::vector<RichTextImage> images;
            std::vector<RichTextLink> links;
        };
        Region regions[2]; // the heading's, then the body's
    };
    struct Source
    {
        QString fileName;
        QString path; // of a source read from a file, else empty
        QString baseDir;
        std::vector<CheckedTopic> topics;
        // The texts of the topics the writer refused (a number or context
        // string used twice), by topic: heading, body.
        std::map<std::size_t, std::pair<QByteArray, QByteArray>> refused;
    };
    struct Place
    {
        QString file;
        int line;
    };
    // A context string as defined first, and where.
    struct Definition
    {
        Place place;
        QString spelling;
    };
    void error(const QString& file, int line, const QString& message);
    void number(SourceTopic& t);
    void finishDiagnostics();
    void checkTopicHeight(const QString& file, const CheckedTopic& t,
                          const std::pair<QByteArray, QByteArray>& text, QSize pane);

    QString m_home;
    QStringList m_fallback;
    std::map<QString, QSize> m_panes; // by case-folded context
    QString m_name = QStringLiteral("Varnelle");
    const SearchLanguage* m_language = &SearchLanguage::english();
    std::vector<Source> m_sources;
    std::vector<Diagnostic> m_diagnostics;
    // Topics are numbered, and their numbers and context strings checked,
    // as their sources are added; the problems found are reported with the
    // others when the title is compiled.
    TitleWriter m_writer;
    int32_t m_last = 0;
    std::size_t m_topicCount = 0;
    std::map<int32_t, Place> m_numbers;
    std::map<QString, Definition> m_contexts; // by case-folded context
    std::vector<Diagnostic> m_numberingProblems;
    bool m_compiled = false;
};

} // namespace hypertext
