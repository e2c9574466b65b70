// Reads a topic source file: the hand-written text form of a group of
// topics that the title compiler turns into a title.
//
//   # a comment (outside the text regions)
//   @topic m1_sb100          context string, optionally followed by a number
//   @title Setting your goals
//   @glossary                the topic is the glossary's entry for its title
//   @heading                 the non-scrolling region, rich text lines
//   <h1>Setting your goals</h1>
//   @body                    the scrolling region, rich text lines
//   <p>Text with a <a href="'m1_sb110' 'master'">hotspot</a>.</p>
//
// Inside a region every line is text except those that start with '@'; a
// text line that must start with '@' is written with '@@'.
#pragma once

#include "hypertext/rich_text.h"
#include "hypertext/title_writer.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace hypertext {

// Largest topic number a title can hold.
inline constexpr int32_t kMaxTopicNumber = 0x7fffff;

struct Diagnostic
{
    QString file;
    int line = 0;
    QString message;
    // "file:line: message"
    QString toString() const;
};

struct SourceTopic
{
    QString file;
    int line = 0;   // of the @topic line
    TopicData data; // number 0 when the source gives none
    RichText heading;
    RichText body;
};

struct TopicSource
{
    std::vector<SourceTopic> topics;
    std::vector<Diagnostic> diagnostics;
};

TopicSource parseTopicSource(const QString& fileName, QStringView text);

// A context string: 1 to 64 letters, digits, '_', '.' or '-'.
bool isValidContext(const QString& context);

} // namespace hypertext
