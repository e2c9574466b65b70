#include "media/print_command.h"

#include "app/common.h"
#include "media/frm_print_msg.h"
#include "media/frm_select_printer.h"
#include "media/vn_print.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

constexpr int kHourglass = 11;

QString& lastPdfFolder()
{
    static QString folder;
    return folder;
}

// Jobs on their way to the print system: the notice stays until the last
// has been taken or given up on.
int& jobsBeingHandedOver()
{
    static int n = 0;
    return n;
}

void closeNotice()
{
    if (frmPrintMsg* m = platform::Forms::ifLoaded<frmPrintMsg>()) {
        m->Hide();
        platform::Forms::Unload(*m);
    }
}

// The list position of a printer, or the list's end when it has gone (a
// late answer of the print system may have moved it).
int16_t positionOf(const platform::PrinterEntry& entry, int16_t was)
{
    if (platform::Printers::Item(was).DeviceName == entry.DeviceName)
        return was;
    for (int i = 0; i < platform::Printers::Count(); ++i)
        if (platform::Printers::Item(i).DeviceName == entry.DeviceName)
            return int16_t(i);
    return int16_t(platform::Printers::Count());
}

QString checkSetup()
{
    return QCoreApplication::translate("print", "Please check your printer setup and try again.");
}

QString printerError()
{
    return QCoreApplication::translate("print", "Printer Error");
}

void reportHandOver(platform::PrintHandOver::State state, const QString& queue,
                    const QString& reason)
{
    using State = platform::PrintHandOver::State;
    if (state == State::NoAnswer)
        app::ShowMessage(QCoreApplication::translate(
                             "print", "The printer %1 did not take the job: the print system has "
                                      "not answered. Nothing was printed.")
                                 .arg(queue) +
                             u' ' + checkSetup(),
                         0, printerError());
    else if (state == State::Refused)
        app::ShowMessage(
            (reason.isEmpty()
                 ? QCoreApplication::translate("print", "The printer %1 did not take the job")
                       .arg(queue)
                 : QCoreApplication::translate("print", "The printer %1 did not take the job: %2")
                       .arg(queue, reason)) +
                (reason.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + checkSetup(),
            0, printerError());
}

} // namespace

QString PrintFooterNotice()
{
    return QCoreApplication::translate(
        "print", "Varnelle, a guide to personal financial planning: its figures are estimates "
                 "for learning, not advice. Check your plan with a qualified adviser.");
}

QString SuggestedPdfPath(const QString& title)
{
    // The first of these that exists: a file dialog shown a folder that is
    // not there starts in the program's working folder.
    QString folder = QDir::homePath();
    for (const QString& f :
         {lastPdfFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!f.isEmpty() && QFileInfo(f).isDir()) {
            folder = f;
            break;
        }
    // Characters that file systems or the desktop's dialogs refuse in a
    // name become dashes.
    QString name = QStringLiteral("Varnelle - ") + title.trimmed();
    for (QChar& c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'-';
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void PrintStoryboard(frmMain& main)
{
    QPointer<frmSelectPrinter> dlg = &platform::Forms::get<frmSelectPrinter>();
    // An empty list is only the answer once the print system has given it
    // (a list without "Save as PDF" can be empty before). Clicks wait
    // meanwhile, so that none starts a second print.
    if (dlg->PrinterIndex < 0 && !platform::Printers::Answered()) {
        bool late = false;
        const int deadline = platform::clock().schedule(uint32_t(platform::Printers::kGiveUpMs),
                                                        [&] { late = true; });
        platform::WaitHoldingInput([&] { return late || platform::Printers::Answered(); });
        if (!late)
            platform::clock().cancel(deadline);
    }
    if (dlg && dlg->PrinterIndex < 0) {
        app::ShowMessage(QCoreApplication::translate(
                             "print", "No printers could be found attached to your computer.") +
                             u' ' + checkSetup(),
                         0, printerError());
        if (dlg)
            platform::Forms::Unload(*dlg);
        return;
    }
    dlg->Show(1);
    if (!dlg)
        return;
    const int16_t nPrinter = dlg->PrinterIndex;
    const bool cancelled = dlg->Action == 2 || nPrinter < 0;
    platform::Forms::Unload(*dlg);
    if (cancelled)
        return;

    // A PDF needs a file before anything is laid out; no file is a cancel.
    const platform::PrinterEntry entry = platform::Printers::Item(nPrinter);
    if (entry.pdf) {
        const QString path =
            platform::AskPdfFileName(&main, SuggestedPdfPath(main.lblTitleBar->Caption()));
        if (path.isEmpty())
            return;
        lastPdfFolder() = QFileInfo(path).absolutePath();
        platform::Printer::instance().setPdfFileName(path);
    }

    frmPrintMsg& msg = platform::Forms::get<frmPrintMsg>();
    msg.Show();
    platform::setMousePointer(main, kHourglass);
    platform::setMousePointer(msg, kHourglass);
    platform::DoEvents();
    app::MakeTopmost(msg);
    platform::DoEvents();

    QList<QObject*> objects;
    if (main.ControlVisible(MainControl::mvPaneMaster))
        objects << main.mvPaneMaster;
    if (!main.mvPaneDetails->isHidden())
        objects << main.mvPaneDetails;
    if (main.ControlVisible(MainControl::ssObject))
        objects << main.ssObject;
    // A chart's storyboard tells the reader to print it.
    if (main.ControlVisible(MainControl::chart69))
        objects << main.chart69;

    const QString header =
        QCoreApplication::translate("print", "Varnelle: %1").arg(main.lblTitleBar->Caption());
    VNPrint().DoPrint(objects, positionOf(entry, nPrinter), header, PrintFooterNotice());
    platform::setMousePointer(main, 0);

    // A queue's job is on its way to the print system, which gets a few
    // seconds to take it; the program goes on meanwhile, and the notice
    // stays until the print system has taken the job or it is given up.
    const platform::Printer& printer = platform::Printer::instance();
    if (platform::PrintHandOver* h = printer.handOver();
        !entry.pdf && h && h->state() == platform::PrintHandOver::State::Waiting) {
        ++jobsBeingHandedOver();
        QObject::connect(h, &platform::PrintHandOver::finished, h, [h] {
            if (--jobsBeingHandedOver() == 0)
                closeNotice();
            // Told from the event loop, not from inside the print system's
            // client's end.
            QMetaObject::invokeMethod(
                qApp,
                [state = h->state(), queue = h->queue(), reason = h->reason()] {
                    reportHandOver(state, queue, reason);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (jobsBeingHandedOver() == 0)
        closeNotice();

    // A copy that could not be written is worth saying: the user would
    // look for a file that is not there.
    if (entry.pdf && printer.lastJobFailed())
        app::ShowMessage(
            QCoreApplication::translate("print", "The file %1 couldn't be written. Please choose "
                                                 "another folder and try again.")
                .arg(QDir::toNativeSeparators(printer.pdfFileName())),
            0, printerError());
}
