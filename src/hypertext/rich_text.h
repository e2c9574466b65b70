// The small HTML subset that topic regions are written in: a strict checker
// that also gives the plain text (for the full-text index and the title
// tool), the hotspots and the pictures of a region.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace hypertext {

struct RichTextIssue
{
    int line = 0;
    QString message;
};

// A hotspot: an <a href="..."> with its data text exactly as authored.
struct RichTextLink
{
    int line = 0;
    QString data;
};

// An <img src="...">: the name of a picture of the title.
struct RichTextImage
{
    int line = 0;
    QString source;
};

// A stretch of the plain text: from start to one past its end.
struct RichTextSpan
{
    int start = 0;
    int end = 0;
};

struct RichText
{
    QString plainText;
    std::vector<RichTextSpan> headings; // the text of h1, h2 and h3, in order
    std::vector<RichTextLink> links;
    std::vector<RichTextImage> images;
    std::vector<RichTextIssue> issues;
};

// The deepest elements may nest in a topic. Each list level indents its
// text, so a reader's page shows no more than this; and the display engine's
// cost grows with the square of the depth.
inline constexpr int kMaxNesting = 32;

// Checks html and collects what it holds. firstLine is the line number of
// the text's first line in its source file, for the issues' line numbers.
// Allowed: p h1 h2 h3 ul ol li b strong i em u font a br img hr and
// comments; entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones;
// elements nested at most kMaxNesting deep. Each fault is reported once.
RichText parseRichText(QStringView html, int firstLine = 1);

// html with the tags of elements nested deeper than maxDepth left out (their
// text stays, in paragraphs where paragraphs, lists or items were), for
// showing text that no checker has seen, such as a title made by another
// tool; a reader finds it nested at most maxDepth + 1 deep. A '<' that
// starts no plain tag or comment becomes "&lt;", so that no tag can hide
// from the count. Text within the depth comes back unchanged.
QString limitNesting(QStringView html, int maxDepth = kMaxNesting);

} // namespace hypertext
