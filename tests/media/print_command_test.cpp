// The print command of the main window with the "Save as PDF" entry: the
// message when there is no printer at all, Cancel, the file question, the
// notice window with the hourglass while the job is made, and the header
// taken from the title label.
#include "media/print_command.h"
#include "print_fixture.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

using PrintCommand = PrintCommandTest;

QStringList texts(const PdfPage& page)
{
    QStringList out;
    for (const PdfLine& l : page.lines())
        out << l.text;
    return out;
}

} // namespace

TEST_F(PrintCommand, WithoutAnyPrinterTheUserIsToldAndNothingPrints)
{
    platform::Printers::setPdfEntryOffered(false);
    frmMain& w = open();
    TraceLog trace({"load", "show", "unload"});
    print(w, [](frmSelectPrinter& dlg) { clickOK(dlg); });
    EXPECT_EQ(graphicalBoxes,
              QStringList{"Printer Error|No printers could be found attached to your computer. "
                          "Please check your printer setup and try again.|1|0"});
    EXPECT_TRUE(listed.empty()) << "the printer window never shows";
    EXPECT_EQ(platform::Forms::ifLoaded<frmSelectPrinter>(), nullptr);
    EXPECT_FALSE(trace.lines.contains(QStringLiteral("load frmPrintMsg")));
    EXPECT_TRUE(suggestions.isEmpty());
}

TEST_F(PrintCommand, CancelPrintsNothingAndAsksNothing)
{
    frmMain& w = open();
    TraceLog trace({"load", "show", "unload", "msgbox"});
    print(w, [](frmSelectPrinter& dlg) {
        choose(dlg, platform::Printers::kPdfEntryName);
        clickCancel(dlg);
    });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].back(), platform::Printers::kPdfEntryName);
    EXPECT_TRUE(suggestions.isEmpty()) << "no file question";
    EXPECT_TRUE(graphicalBoxes.isEmpty());
    EXPECT_EQ(trace.lines, (QStringList{"load frmSelectPrinter", "show frmSelectPrinter",
                                        "unload frmSelectPrinter"}));
    EXPECT_EQ(platform::Forms::ifLoaded<frmSelectPrinter>(), nullptr);
}

TEST_F(PrintCommand, SaveAsPdfPrintsWhatTheStoryboardShowsUnderTheNotice)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    w.colStoryboards->ShowDetailsTopic(QStringLiteral("m1_sb190"));
    pdfAnswer = folder(QStringLiteral("copies")) + QStringLiteral("/goals");

    // While the job is made: the notice is up, above the other windows,
    // with the hourglass over it and the main window.
    struct Seen
    {
        bool shown, topmost, hourglass, written;
    };
    std::vector<Seen> seen;
    QTimer spy;
    spy.setInterval(0);
    QObject::connect(&spy, &QTimer::timeout, [&] {
        if (auto* msg = platform::Forms::ifLoaded<frmPrintMsg>())
            seen.push_back(
                {msg->isVisible(), msg->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 msg->cursor().shape() == Qt::WaitCursor && w.cursor().shape() == Qt::WaitCursor,
                 QFileInfo::exists(pdfAnswer + QStringLiteral(".pdf"))});
    });
    spy.start();
    TraceLog trace({"load", "show", "hide", "unload"});
    print(w, [](frmSelectPrinter& dlg) {
        choose(dlg, platform::Printers::kPdfEntryName);
        clickOK(dlg);
    });
    spy.stop();

    // The file question came once, with the storyboard's title.
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(QFileInfo(suggestions[0]).fileName(),
              QStringLiteral("Varnelle - Setting your goals.pdf"));
    EXPECT_TRUE(graphicalBoxes.isEmpty());
    const auto pages = readPdf(pdfAnswer + QStringLiteral(".pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(pages[0]),
              (QStringList{QStringLiteral("Varnelle: ") + w.lblTitleBar->Caption(), "Goals",
                           "Write your goals down. Why.", "Written goals are kept.", "net worth",
                           PrintFooterNotice()}));
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Setting your goals"));
    EXPECT_EQ(pdfTitle(pdfAnswer + QStringLiteral(".pdf")),
              QStringLiteral("Varnelle: Setting your goals"));

    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) {
        return s.shown && s.topmost && s.hourglass && !s.written;
    })) << "the notice is up before the first page";
    EXPECT_EQ(trace.lines,
              (QStringList{"load frmSelectPrinter", "show frmSelectPrinter",
                           "hide frmSelectPrinter", "unload frmSelectPrinter", "load frmPrintMsg",
                           "show frmPrintMsg", "hide frmPrintMsg", "unload frmPrintMsg"}));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PrintCommand, NoFileNamedIsACancel)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    TraceLog trace({"load"});
    pdfAnswer.clear();
    print(w, [](frmSelectPrinter& dlg) {
        choose(dlg, platform::Printers::kPdfEntryName);
        clickOK(dlg);
    });
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_EQ(trace.lines, QStringList{"load frmSelectPrinter"});
    EXPECT_TRUE(graphicalBoxes.isEmpty());
}

TEST_F(PrintCommand, AFileThatCannotBeWrittenIsReported)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    pdfAnswer = root.filePath(QStringLiteral("no such folder/goals.pdf"));
    print(w, [](frmSelectPrinter& dlg) {
        choose(dlg, platform::Printers::kPdfEntryName);
        clickOK(dlg);
    });
    EXPECT_EQ(graphicalBoxes,
              QStringList{QStringLiteral("Printer Error|The file ") +
                          QDir::toNativeSeparators(pdfAnswer) +
                          QStringLiteral(" couldn't be written. Please choose another folder and "
                                         "try again.|1|0")});
    EXPECT_EQ(platform::Forms::ifLoaded<frmPrintMsg>(), nullptr);
}

TEST(PrintCommandFile, SuggestedNamesCarryTheTitleWithoutCharactersFoldersRefuse)
{
    const QString path = SuggestedPdfPath(QStringLiteral(" RRSP/RRIF: which? "));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Varnelle - RRSP-RRIF- which-.pdf"));
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_TRUE(QFileInfo(path).absoluteDir().exists()) << path.toStdString();
}

namespace {

// The storyboards with the sample title's calculators: saving for a goal
// beside the goals topic, debt repayment alone on the plan at a glance (a
// storyboard without a topic).
struct CalculatorPrint : PrintCommandTest
{
    void SetUp() override
    {
        PrintCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(useShippedWorkbook());
        LayoutBook book;
        fillLayout(book);
        book.calculator(1, QStringLiteral("m1_sb100"), QStringLiteral("3"), 290, 60, 240, 260);
        book.calculator(2, QStringLiteral("m1_sb120"), QStringLiteral("12"), 50, 60, 0, 0);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));
        pdfAnswer = folder(QStringLiteral("copies")) + QStringLiteral("/copy.pdf");
    }

    // With VARNELLE_SHOT_DIR set, the printout is also left there (as
    // name.pdf) for a person to look at.
    std::vector<PdfPage> printToPdf(frmMain& w, const QString& name = {})
    {
        print(w, [](frmSelectPrinter& dlg) {
            choose(dlg, platform::Printers::kPdfEntryName);
            clickOK(dlg);
        });
        if (const QByteArray shots = qgetenv("VARNELLE_SHOT_DIR");
            !shots.isEmpty() && !name.isEmpty()) {
            const QString copy = QString::fromLocal8Bit(shots) + u'/' + name + ".pdf";
            QFile::remove(copy);
            QFile::copy(pdfAnswer, copy);
        }
        return readPdf(pdfAnswer);
    }
};

} // namespace

TEST_F(CalculatorPrint, ACalculatorAloneIsOnePageOfHeaderSheetAndFooter)
{
    app::strStoryboard = QStringLiteral("m1_sb120");
    frmMain& w = open();
    ASSERT_TRUE(w.ControlVisible(MainControl::ssObject));
    ASSERT_FALSE(w.ControlVisible(MainControl::mvPaneMaster));
    w.ssObject->setNumber(3, 3, 2500);
    const auto pages = printToPdf(w);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = texts(pages[0]);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), QStringLiteral("Varnelle: Your plan at a glance"));
    EXPECT_EQ(lines[1], QStringLiteral("Paying off a debt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Amount you owe $2,500.00")))
        << "the figures on screen";
    EXPECT_EQ(lines.back(), PrintFooterNotice());
}

TEST_F(CalculatorPrint, AFigureTypedWithoutEnterIsPrinted)
{
    app::strStoryboard = QStringLiteral("m1_sb120");
    frmMain& w = open();
    expose(w);
    ASSERT_TRUE(typeWithoutEnter(w, 3, 3, QStringLiteral("2500")));
    const auto pages = printToPdf(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(texts(pages[0]).contains(QStringLiteral("Amount you owe $2,500.00")))
        << texts(pages[0]).join(u'|').toStdString();
    EXPECT_EQ(w.ssObject->text(3, 3), QStringLiteral("$2,500.00 "));
}

TEST_F(CalculatorPrint, TopicDetailsAndCalculatorInThatOrderOneEmptyLineApart)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    w.colStoryboards->ShowDetailsTopic(QStringLiteral("m1_sb190"));
    ASSERT_TRUE(w.ControlVisible(MainControl::ssObject));
    const auto pages = printToPdf(w);
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = pages[0].lines();
    QStringList all;
    for (const PdfLine& l : lines)
        all << l.text;
    const int details = int(all.indexOf(QStringLiteral("Written goals are kept.")));
    const int sheet = int(all.indexOf(QStringLiteral("Saving for a goal")));
    EXPECT_EQ(all.indexOf(QStringLiteral("Write your goals down. Why.")), 2);
    EXPECT_EQ(details, 3);
    EXPECT_EQ(sheet, 5) << all.join(u'|').toStdString();
    ASSERT_GT(sheet, 0);
    // One empty line of the header's font after each topic. The sheet's
    // first row is hidden, so its title row (300 twips, 15 points) starts
    // the sheet, its text somewhere inside the row.
    const double emptyLine = lines[0].yMax - lines[0].yMin;
    EXPECT_NEAR(lines[size_t(details)].yMin - lines[size_t(details - 1)].yMax, emptyLine, 1.0);
    const PdfLine& title = lines[size_t(sheet)];
    const double gap = title.yMin - lines[size_t(sheet - 1)].yMax;
    EXPECT_GT(gap, emptyLine);
    EXPECT_LT(gap, emptyLine + 15 - (title.yMax - title.yMin));
    EXPECT_EQ(all.back(), PrintFooterNotice());
}

TEST_F(CalculatorPrint, AChartsStoryboardPrintsItsChart)
{
    // The chart of the asset mix alone on its storyboard, with holdings.
    LayoutBook book;
    fillLayout(book);
    book.calculator(1, QStringLiteral("m1_sb120"), QStringLiteral("69"), 50, 60, 0, 0);
    ASSERT_TRUE(
        sheet::NativeFile::write(book.workbook(), home + QStringLiteral("/program/layout.vts")));
    app::strStoryboard = QStringLiteral("m1_sb120");
    frmMain& w = open();
    ASSERT_TRUE(w.ControlVisible(MainControl::chart69));
    ASSERT_TRUE(w.imgBtnBinder->isEnabled());
    w.chart69->setRow(1);
    w.chart69->setColumn(1);
    w.chart69->setData(12000);
    const auto pages = printToPdf(w, QStringLiteral("print_chart"));
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = pages[0].lines();
    QStringList words;
    for (const PdfWord& word : pages[0].words)
        words << word.text;
    EXPECT_EQ(lines.front().text, QStringLiteral("Varnelle: Your plan at a glance"));
    EXPECT_EQ(lines.back().text, PrintFooterNotice());
    // Every word of its labels, and the figure.
    QStringList labels = {QStringLiteral("$12,000")};
    for (int row = 1; row <= w.chart69->RowCount(); ++row) {
        w.chart69->setRow(row);
        labels << w.chart69->RowLabel().split(u' ');
    }
    for (int column = 1; column <= w.chart69->ColumnCount(); ++column) {
        w.chart69->setColumn(column);
        labels << w.chart69->ColumnLabel().split(u' ');
    }
    ASSERT_GE(labels.size(), 6);
    for (const QString& label : labels)
        EXPECT_TRUE(words.contains(label)) << label.toStdString();
    // Below the header, at the size it has on screen: 387 x 290 pixels are
    // 290 x 217.5 points.
    double top = 1e9, bottom = 0, left = 1e9, right = 0;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        top = std::min(top, lines[i].yMin);
        bottom = std::max(bottom, lines[i].yMax);
        left = std::min(left, lines[i].xMin);
        right = std::max(right, lines[i].xMax);
    }
    EXPECT_GE(top, 36);
    EXPECT_LE(bottom, 36 + 217.5 + 1);
    EXPECT_GE(left, 36);
    EXPECT_LE(right, 36 + 290.25 + 1);
}

namespace {

// Printouts that run over a page: a topic of 37 lines with the mortgage
// calculator (sheet 21) after it, and a topic with a picture taller than
// a page. Each is printed with the print button to "Save as PDF" and read
// back as text and as pictures of its pages.
struct LongPrint : CalculatorPrint
{
    static constexpr int kLines = 37;
    static constexpr int kDpi = 72; // one pixel a point
    static constexpr double kMargin = 36;

    void SetUp() override
    {
        CalculatorPrint::SetUp();
        if (HasFatalFailure())
            return;
        // Two lines to a paragraph, so that the calculator after them
        // starts low on the first page.
        QString lines;
        for (int i = 1; i <= kLines; ++i)
            lines += QStringLiteral("%1Line %2 of the plan: one short statement.%3")
                         .arg(i % 2 ? QStringLiteral("<p>") : QStringLiteral("<br>"))
                         .arg(i)
                         .arg(i % 2 && i < kLines ? QString() : QStringLiteral("</p>\n"));
        // The picture: blue, with a red band along its lowest 60 pixels.
        QImage tall(600, 1500, QImage::Format_RGB32);
        tall.fill(QColor(30, 90, 200));
        for (int y = 1440; y < 1500; ++y)
            for (int x = 0; x < 600; ++x)
                tall.setPixel(x, y, qRgb(220, 30, 30));
        QDir().mkpath(home + QStringLiteral("/art"));
        ASSERT_TRUE(tall.save(home + QStringLiteral("/art/tall.png")));
        hypertext::TitleCompiler c;
        c.addSource(QStringLiteral("test.txt"),
                    topicSource() +
                        QStringLiteral("@topic m1_sb140\n@title Thirty-seven lines\n@heading\n"
                                       "<h1>Thirty-seven lines</h1>\n@body\n") +
                        lines +
                        QStringLiteral("@topic m1_sb150\n@title A tall picture\n@body\n"
                                       "<p>Above the picture.</p>\n"
                                       "<p><img src=\"art/tall.png\"></p>\n"
                                       "<p>Below the picture.</p>\n"),
                    home);
        ASSERT_TRUE(c.compile(home + QStringLiteral("/Content/varnelle.m14")));

        LayoutBook book;
        fillLayout(book);
        book.topic("m1_sb140", "m1_sb110", "m1_sb150", "master", "", 16, 46, 180, 330,
                   "Thirty-seven lines and a mortgage", 1);
        book.calculator(1, QStringLiteral("m1_sb140"), QStringLiteral("21"), 200, 46, 0, 0);
        book.topic("m1_sb150", "m1_sb140", "m1_sb120", "master", "", 16, 46, 258, 330,
                   "A tall picture", 1);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));
    }

    // On every page: the header first and the footer last, every other
    // line inside the page's rectangle, and nothing drawn below that
    // rectangle but the footer's words.
    void expectNothingUnderTheFooter(const std::vector<PdfPage>& pages, const QString& header)
    {
        const std::vector<QImage> pictures = pdfPictures(pdfAnswer, kDpi);
        ASSERT_EQ(pictures.size(), pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const auto lines = pages[p].lines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines.front().text, header);
            const PdfLine& footer = lines.back();
            EXPECT_EQ(footer.text, PrintFooterNotice());
            const double bottom = pages[p].height - kMargin;
            EXPECT_GT(footer.yMin, bottom);
            for (size_t i = 1; i + 1 < lines.size(); ++i)
                EXPECT_LE(lines[i].yMax, bottom + 0.5) << lines[i].text.toStdString();
            const QImage& page = pictures[p];
            const QRect footerBox(int(footer.xMin) - 1, int(footer.yMin) - 1,
                                  int(footer.xMax - footer.xMin) + 3,
                                  int(footer.yMax - footer.yMin) + 3);
            int ink = 0;
            for (int y = int(std::ceil(bottom)) + 1; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (!footerBox.contains(x, y) && qGray(page.pixel(x, y)) < 240)
                        ++ink;
            EXPECT_EQ(ink, 0) << "drawn below the page's rectangle, beside the footer";
        }
    }
};

QStringList allTexts(const std::vector<PdfPage>& pages, std::vector<size_t>* pageOf = nullptr)
{
    QStringList out;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PdfLine& l : pages[p].lines()) {
            out << l.text;
            if (pageOf)
                pageOf->push_back(p);
        }
    return out;
}

} // namespace

TEST_F(LongPrint, ACalculatorLowOnAPageGoesOnToTheNextWithNothingLost)
{
    app::strStoryboard = QStringLiteral("m1_sb140");
    frmMain& w = open();
    ASSERT_TRUE(w.ControlVisible(MainControl::mvPaneMaster));
    ASSERT_TRUE(w.ControlVisible(MainControl::ssObject));
    ASSERT_EQ(w.ssObject->sheet(), 21);
    w.ssObject->setNumber(2, 3, 250000);
    w.ssObject->setNumber(3, 3, 1500);
    const auto pages = printToPdf(w, QStringLiteral("print_topic_and_mortgage"));
    ASSERT_GE(pages.size(), 2u);
    const QString header = QStringLiteral("Varnelle: Thirty-seven lines and a mortgage");
    expectNothingUnderTheFooter(pages, header);

    std::vector<size_t> pageOf;
    const QStringList texts = allTexts(pages, &pageOf);
    // Every line of the topic, in order.
    int previous = -1;
    for (int i = 1; i <= kLines; ++i) {
        const int at =
            int(texts.indexOf(QStringLiteral("Line %1 of the plan: one short statement.").arg(i)));
        EXPECT_GT(at, previous) << "line " << i;
        previous = at;
    }
    // Every row of the calculator, in order, after the topic.
    const QStringList rows = {"Option A Option B",
                              "Amount borrowed $250,000.00",
                              "Payment $1,500.00",
                              "Payments a year",
                              "Yearly interest rate",
                              "Compoundings a year",
                              "Time to pay it off",
                              "Total interest",
                              "12 payments a year are monthly, 26 every two weeks.",
                              "Fixed rates in Canada are compounded twice a year;",
                              "variable rates are often compounded monthly.",
                              "A payment below the interest is raised to cover it."};
    std::vector<int> found;
    for (const QString& row : rows) {
        const auto it = std::find_if(texts.begin(), texts.end(),
                                     [&](const QString& t) { return t.startsWith(row); });
        ASSERT_NE(it, texts.end()) << "lost: " << row.toStdString();
        found.push_back(int(it - texts.begin()));
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_GT(found.front(), previous);
    // The calculator started on the page of the topic's end and went on to
    // the next: the case this printout is made for.
    EXPECT_EQ(pageOf[size_t(found.front())], pageOf[size_t(previous)]);
    EXPECT_GT(pageOf[size_t(found.back())], pageOf[size_t(found.front())]);
}

TEST_F(LongPrint, APictureTallerThanThePageIsMadeToFitIt)
{
    app::strStoryboard = QStringLiteral("m1_sb150");
    frmMain& w = open();
    const auto pages = printToPdf(w, QStringLiteral("print_tall_picture"));
    ASSERT_GE(pages.size(), 1u);
    expectNothingUnderTheFooter(pages, QStringLiteral("Varnelle: A tall picture"));
    const QStringList texts = allTexts(pages);
    EXPECT_TRUE(texts.contains(QStringLiteral("Above the picture.")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Below the picture.")));

    // The whole picture on one page: its blue, and its red band at the
    // bottom, in its own proportions, inside the page's rectangle.
    const std::vector<QImage> pictures = pdfPictures(pdfAnswer, kDpi);
    int pageWithPicture = -1;
    QRect blue, red;
    for (size_t p = 0; p < pictures.size(); ++p) {
        const QImage& page = pictures[p];
        QRect b, r;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 80 && c.green() > 60 && c.green() < 130)
                    b |= QRect(x, y, 1, 1);
                else if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                    r |= QRect(x, y, 1, 1);
            }
        if (b.isValid()) {
            EXPECT_EQ(pageWithPicture, -1) << "the picture is on one page";
            pageWithPicture = int(p);
            blue = b;
            red = r;
        }
    }
    ASSERT_GE(pageWithPicture, 0);
    ASSERT_TRUE(red.isValid()) << "the picture's bottom is printed";
    const QRect whole = blue | red;
    const double height = pages[size_t(pageWithPicture)].height;
    EXPECT_GE(whole.top(), kMargin - 1);
    EXPECT_LE(whole.bottom(), height - kMargin + 1);
    EXPECT_GT(whole.height(), (height - 2 * kMargin) * 0.8) << "as large as the page allows";
    EXPECT_NEAR(double(whole.width()) / whole.height(), 600.0 / 1500.0, 0.02);
    EXPECT_NEAR(double(red.height()) / whole.height(), 60.0 / 1500.0, 0.01);
}
