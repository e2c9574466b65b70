#include "hypertext/topic_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using hypertext::TopicDocument;

namespace {

// The point size of the text at the start of each block, in order.
std::vector<qreal> blockSizes(const TopicDocument& d)
{
    std::vector<qreal> out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        c.movePosition(QTextCursor::NextCharacter);
        out.push_back(c.charFormat().font().pointSizeF());
    }
    return out;
}

} // namespace

TEST(TopicDocument, HeadingsTakeTheSizesOfTheTopicStyle)
{
    const qreal body = TopicDocument::defaultTopicFont().pointSizeF();
    TopicDocument d(nullptr, QStringLiteral("<h1>Setting your goals</h1><h2>Why</h2>"
                                            "<h3>How</h3><p>Text of the topic.</p>"));
    EXPECT_EQ(blockSizes(d), (std::vector<qreal>{15, 13, 11, body}));
    // A size the author sets in the text still counts.
    TopicDocument e(nullptr, QStringLiteral("<p><font size=\"5\">Large</font></p>"));
    EXPECT_GT(blockSizes(e).front(), body);
}

TEST(TopicDocument, AHeadingFitsAPaneItsWidthAllows)
{
    // A short heading in a pane as narrow as a details pane stays on one
    // line at the style's size.
    TopicDocument d(nullptr, QStringLiteral("<h1>Ranking your goals</h1>"));
    d.layoutForWidth(220);
    EXPECT_EQ(d.lines().size(), 1u);
}
