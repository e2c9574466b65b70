// The print command of the main window with the "Save as PDF" entry: the
// message when there is no printer at all, Cancel, the file question, the
// notice window with the hourglass while the job is made, and the header
// taken from the title label.
#include "media/print_command.h"
#include "print_fixture.h"

#include <QDir>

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
}
