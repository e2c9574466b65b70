/*
 * Prints two topics one after the other into a PDF at 300 dots per inch, then runs pdftotext on
 * the file and checks where the words landed. The rectangle `current` carries the position from
 * one printTopic call to the next, so the second topic continues below the first. The page count
 * returned by the first call then sets how many headers and footers the PDF must hold.
 */
#include "hypertext/paged_print_surface.h"
#include "hypertext/test_title.h"
#include "hypertext/title_file.h"
#include "hypertext/topic_printer.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Word
{
    int page;
    double yMin, yMax;
    QString text;
};

// The words of a PDF with their page and vertical extent in points.
std::vector<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    // The final "-" sends the result to standard output. If the program cannot start, the wait
    // fails and the list stays empty, which the caller's ASSERT_FALSE then stops on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Word> words;
    int page = 0;
    // Matches either a page tag or a whole word element. Matches come in document order, so the
    // running page count is the page of the words that follow it, starting at 1.
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" "
                       "yMax=\"([^\"]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            ++page;
        else
            words.push_back(
                {page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

constexpr int kDpi = 300;
// PDF positions are in points, 72 to the inch: the 150 pixel margin becomes 150 * 72 / 300 = 36
// points.
double toPoints(int px)
{
    return px * 72.0 / kDpi;
}

} // namespace

TEST(TopicPrinter, BreaksLongTopicsBetweenLinesWithHeaderAndFooterOnEveryPage)
{
    QTemporaryDir dir;
    auto title = hypertext::TitleFile::open(testing_title::build(
        dir, QStringLiteral("@topic a\n@title A\n@heading\n<h1>Household plan</h1>\n@body\n") +
                 testing_title::longBody(120) +
                 QStringLiteral("@topic b\n@title B\n@body\n<p>Closing words.</p>\n")));
    ASSERT_TRUE(title);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    hypertext::PrintRect current;
    hypertext::PageSetup setup;
    int pages = 0, second = -1;
    int topAfterFirst = 0;
    {
        // The inner block ends the painter and then the writer, which completes the file before
        // pdftotext reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        hypertext::PagedPrintSurface surface(&painter, &writer);
        const int w = writer.width(), h = writer.height();
        // Half an inch, 150 pixels, is left on each side. The header at 50 pixels and the footer
        // at h - 100 are placed in these margins, outside the topic rectangle.
        setup.page = {kDpi / 2, kDpi / 2, w - kDpi / 2, h - kDpi / 2};
        setup.header = QStringLiteral("HEADERLINE");
        setup.headerPos = QPoint(w / 2, kDpi / 6);
        setup.footer = QStringLiteral("FOOTERLINE");
        setup.footerPos = QPoint(w / 2, h - kDpi / 3);
        current = setup.page;
        // The test draws only the first header and the last footer; those at the page breaks
        // between must come from printTopic.
        surface.drawHeader(setup.header, setup.headerPos);
        const auto a = title->topic(1), b = title->topic(2);
        pages = hypertext::printTopic(title.get(), a->heading, a->body, surface, setup, current);
        topAfterFirst = current.top;
        second = hypertext::printTopic(title.get(), b->heading, b->body, surface, setup, current);
        surface.drawFooter(setup.footer, setup.footerPos);
        EXPECT_EQ(surface.pagesStarted(), pages + 1);
    }
    ASSERT_GE(pages, 2);
    // The closing words fit on the page where the first topic ended, so no new page is started and
    // only `current.top` moves down.
    EXPECT_EQ(second, 0);
    EXPECT_GT(current.top, topAfterFirst);
    EXPECT_LE(current.top, setup.page.bottom);

    const auto words = pdfWords(pdf);
    ASSERT_FALSE(words.empty());
    int lastParagraph = 0;
    // Indexed by page number from 1 to pages + 1, so entry 0 stays unused.
    std::vector<int> headers(pages + 2), footers(pages + 2);
    for (const Word& w : words) {
        if (w.text == u"HEADERLINE") {
            ++headers[w.page];
            continue;
        }
        if (w.text == u"FOOTERLINE") {
            ++footers[w.page];
            continue;
        }
        // Topic text stays inside the page rectangle: no line is cut.
        EXPECT_GE(w.yMin, toPoints(setup.page.top) - 1) << w.text.toStdString();
        EXPECT_LE(w.yMax, toPoints(setup.page.bottom) + 1) << w.text.toStdString();
        bool isNumber = false;
        const int n = w.text.toInt(&isNumber);
        // The numbers in the text count the paragraphs from 1 to 120, so a paragraph lost,
        // repeated or swapped at a page break upsets the sequence.
        if (isNumber) {
            EXPECT_EQ(n, lastParagraph + 1) << "paragraphs in order";
            lastParagraph = n;
        }
    }
    EXPECT_EQ(lastParagraph, 120);
    for (int p = 1; p <= pages + 1; ++p) {
        EXPECT_EQ(headers[p], 1) << "page " << p;
        EXPECT_EQ(footers[p], 1) << "page " << p;
    }
    EXPECT_EQ(words.back().text, QStringLiteral("FOOTERLINE"));
}
