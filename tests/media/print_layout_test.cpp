// The layout of a print job, read back from the PDF that the "Save as PDF"
// entry writes: the header centred in the top margin, the footer below the
// page's rectangle, a calculator on a page of its own, a topic and its
// details one empty line apart, a long topic over several pages with one
// header and one footer on each, and nothing outside the page's rectangle.
#include "storyboard/main_window_fixture.h"
#include "media/print_command.h"
#include "media/vn_print.h"
#include "pdf_text.h"
#include "platform/printer.h"
#include "private_cups.h"

#include <QRegularExpression>

namespace {

// Half an inch, in points.
constexpr double kMargin = 36;

const QString kWorkbook = QStringLiteral(VARNELLE_BUILD) + "/home/Admin/varnelle.vts";

struct PrintLayout : MainWindowTest
{
    QString pdf;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrivateCups::shared();
        platform::Printers::setPdfEntryOffered(true);
        pdf = folder(QStringLiteral("out")) + QStringLiteral("/job.pdf");
    }

    static int pdfEntry()
    {
        platform::Printers::Refresh();
        for (int i = 0; i < platform::Printers::Count(); ++i)
            if (platform::Printers::Item(i).pdf)
                return i;
        return -1;
    }

    std::vector<PdfPage> print(const QList<QObject*>& objects, const QString& header)
    {
        const int entry = pdfEntry();
        EXPECT_GE(entry, 0);
        platform::Printer::instance().setPdfFileName(pdf);
        VNPrint job;
        EXPECT_FALSE(job.DoPrint(objects, int16_t(entry), header, PrintFooterNotice()));
        return readPdf(pdf);
    }

    // The debt repayment calculator of the sample title's workbook, with a
    // debt in it.
    void openCalculator(platform::Spreadsheet& ss)
    {
        ASSERT_EQ(ss.read(kWorkbook), 0) << kWorkbook.toStdString();
        ASSERT_TRUE(ss.setSheet(12));
        ss.setNumber(3, 3, 12000);
        ss.setNumber(4, 3, 0.19);
        ss.setNumber(5, 3, 400);
    }

    static void expectInsidePage(const PdfPage& page, const PdfLine& line)
    {
        EXPECT_GE(line.xMin, kMargin - 0.5) << line.text.toStdString();
        EXPECT_LE(line.xMax, page.width - kMargin + 0.5) << line.text.toStdString();
        EXPECT_GE(line.yMin, kMargin - 0.5) << line.text.toStdString();
        EXPECT_LE(line.yMax, page.height - kMargin + 0.5) << line.text.toStdString();
    }

    // The header: centred across the sheet, inside the top margin; the
    // footer: centred, below the page's rectangle, within the sheet.
    static void expectHeaderAndFooter(const PdfPage& page, const PdfLine& header,
                                      const PdfLine& footer)
    {
        EXPECT_NEAR((header.xMin + header.xMax) / 2, page.width / 2, 0.5);
        EXPECT_GT(header.yMin, 0);
        EXPECT_LT(header.yMax, kMargin);
        // (page top - text height) / 2 from the top: as much room above the
        // line as between it and the page's rectangle.
        EXPECT_NEAR(header.yMin, kMargin - header.yMax, 1.5);
        EXPECT_NEAR((footer.xMin + footer.xMax) / 2, page.width / 2, 0.5);
        EXPECT_GE(footer.xMin, kMargin);
        EXPECT_GT(footer.yMin, page.height - kMargin);
        EXPECT_LT(footer.yMax, page.height);
    }
};

int indexOf(const std::vector<PdfLine>& lines, const QString& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == text)
            return int(i);
    return -1;
}

} // namespace

TEST_F(PrintLayout, CalculatorAloneIsOnePageOfHeaderSheetAndFooter)
{
    frmMain& w = open();
    openCalculator(*w.ssObject);
    // Objects that are neither a topic pane nor a sheet are passed over.
    QObject other;
    const auto pages = print({&other, w.ssObject}, QStringLiteral("Varnelle: Paying off a debt"));
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = pages[0].lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front().text, QStringLiteral("Varnelle: Paying off a debt"));
    EXPECT_EQ(lines.back().text, PrintFooterNotice());
    expectHeaderAndFooter(pages[0], lines.front(), lines.back());

    // The sheet, from the page's top left corner, as the calculator shows it.
    const QStringList expected = {"Paying off a debt",
                                  "Amount you owe $12,000.00",
                                  "Yearly interest rate 19.00%",
                                  "Payment each month $400.00",
                                  "Interest the first month $190.00",
                                  "Months to pay it off 42"};
    for (const QString& text : expected)
        EXPECT_GE(indexOf(lines, text), 1) << text.toStdString();
    const PdfLine& first = lines[1];
    EXPECT_EQ(first.text, expected.front());
    EXPECT_NEAR(first.yMin, kMargin, 10) << "the sheet starts at the page's top";
    EXPECT_LT(first.xMin, kMargin + 10) << "and at its left margin";
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        expectInsidePage(pages[0], lines[i]);

    // Arial at 9 and 7 points, in the font that stands in for it.
    const double headerHeight = lines.front().yMax - lines.front().yMin;
    const double footerHeight = lines.back().yMax - lines.back().yMin;
    EXPECT_NEAR(headerHeight / footerHeight, 9.0 / 7.0, 0.02);
    EXPECT_TRUE(pdfFonts(pdf).contains(QStringLiteral("LiberationSans")))
        << pdfFonts(pdf).join(u' ').toStdString();
}

TEST_F(PrintLayout, TopicThenDetailsOneEmptyLineApart)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    w.colStoryboards->ShowDetailsTopic(QStringLiteral("m1_sb190"));
    ASSERT_FALSE(w.mvPaneDetails->isHidden());
    const auto pages =
        print({w.mvPaneMaster, w.mvPaneDetails}, QStringLiteral("Varnelle: Setting your goals"));
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = pages[0].lines();
    QStringList texts;
    for (const PdfLine& l : lines)
        texts << l.text;
    EXPECT_EQ(texts,
              (QStringList{"Varnelle: Setting your goals", "Goals", "Write your goals down. Why.",
                           "Written goals are kept.", "net worth", PrintFooterNotice()}));
    ASSERT_EQ(lines.size(), 6u);
    expectHeaderAndFooter(pages[0], lines.front(), lines.back());
    EXPECT_NEAR(lines[1].yMin, kMargin, 3) << "the topic starts at the page's top";
    // The heading keeps the room from its body that the two regions have
    // on screen: two margins of 6 pixels, 9 points.
    EXPECT_NEAR(lines[2].yMin - lines[1].yMax, 9, 1.5);
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        expectInsidePage(pages[0], lines[i]);

    // Between the two topics: one empty line of the header's font (a
    // topic has no room of its own above its first or below its last line).
    const double topicGap = lines[3].yMin - lines[2].yMax;
    const double emptyLine = lines[0].yMax - lines[0].yMin;
    EXPECT_NEAR(topicGap, emptyLine, 1.0);
}

TEST_F(PrintLayout, LongTopicRunsOnPagesWithOneHeaderAndOneFooterEach)
{
    app::strStoryboard = QStringLiteral("m1_sb110");
    frmMain& w = open();
    const QString header = QStringLiteral("Varnelle: Ranking your goals");
    const auto pages = print({w.mvPaneMaster}, header);
    ASSERT_GE(pages.size(), 2u);
    static const QRegularExpression paragraph(QStringLiteral("^Paragraph (\\d+): "));
    int last = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto lines = pages[p].lines();
        ASSERT_GE(lines.size(), 3u) << "page " << p + 1;
        EXPECT_EQ(lines.front().text, header) << "page " << p + 1;
        EXPECT_EQ(lines.back().text, PrintFooterNotice()) << "page " << p + 1;
        expectHeaderAndFooter(pages[p], lines.front(), lines.back());
        int headers = 0, footers = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            headers += lines[i].text == header;
            footers += lines[i].text == PrintFooterNotice();
            if (i == 0 || i + 1 == lines.size())
                continue;
            expectInsidePage(pages[p], lines[i]);
            const auto m = paragraph.match(lines[i].text);
            if (m.hasMatch()) {
                EXPECT_EQ(m.captured(1).toInt(), last + 1) << "paragraphs in order, none lost";
                last = m.captured(1).toInt();
            }
        }
        EXPECT_EQ(headers, 1) << "page " << p + 1;
        EXPECT_EQ(footers, 1) << "page " << p + 1;
    }
    EXPECT_EQ(last, 60);
}

TEST_F(PrintLayout, APrinterNoLongerInTheListPrintsNothing)
{
    frmMain& w = open();
    openCalculator(*w.ssObject);
    platform::Printers::Refresh();
    platform::Printer::instance().setPdfFileName(pdf);
    VNPrint().DoPrint({w.ssObject}, int16_t(platform::Printers::Count()),
                      QStringLiteral("Varnelle: Paying off a debt"), PrintFooterNotice());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
