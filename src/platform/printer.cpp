#include "platform/printer.h"

#include "hypertext/paged_print_surface.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <csignal>
#include <cups/cups.h>
#include <langinfo.h>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace platform {

namespace {

// What the print system said when asked.
struct Answer
{
    std::vector<PrinterEntry> queues;
    QString defaultName;
};

// A size of the print system's (hundredths of a millimetre) as a paper.
QPageSize paperOf(const cups_size_t& size)
{
    if (size.width <= 0 || size.length <= 0)
        return {};
    return QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                     QString(), QPageSize::FuzzyMatch);
}

// Asked on a thread of the question's own, through the print system's
// client library (which keeps its connection and settings per thread), so
// that a print server which takes the connection and never answers keeps
// only that thread waiting. The thread touches nothing of the program's
// but what it hands back.
Answer askPrintSystem()
{
    Answer a;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        cups_dest_t& d = dests[i];
        QString name = QString::fromLocal8Bit(d.name);
        if (d.instance)
            name += u'/' + QString::fromLocal8Bit(d.instance);
        if (d.is_default)
            a.defaultName = name;
        QPageSize paper;
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &d)) {
            cups_size_t size{};
            if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &d, info, 0, &size))
                paper = paperOf(size);
            cupsFreeDestInfo(info);
        }
        a.queues.push_back({name, false, paper});
    }
    cupsFreeDests(count, dests);
    return a;
}

// Where the threads' answers go: the list's object on the program's thread,
// while it lives (an answer that comes after the program has ended its
// application object finds none).
struct AnswerChannel
{
    std::mutex mutex;
    QObject* receiver = nullptr;
};

struct PrinterList
{
    std::vector<PrinterEntry> entries;
    bool listed = false;
    bool pdfOffered = true;
    Answer known;
    // Questions are numbered; the list holds the answer to answeredQuestion.
    uint64_t lastQuestion = 0;
    uint64_t answeredQuestion = 0;
    // The question out, if any, and when it was asked (program clock); a
    // Refresh while it is out asks again once it is answered.
    uint64_t outQuestion = 0;
    uint32_t outSince = 0;
    bool askAgain = false;
    // Questions given up on whose threads still wait: a print server that
    // never answers keeps each of them, so only a few are let out.
    int givenUp = 0;
    std::shared_ptr<AnswerChannel> channel = std::make_shared<AnswerChannel>();
    PrinterListChanges* changes = nullptr;
};

PrinterList& list()
{
    static PrinterList l;
    return l;
}

void rebuild()
{
    PrinterList& l = list();
    l.entries = l.known.queues;
    if (l.pdfOffered)
        l.entries.push_back({Printers::kPdfEntryName, true, {}});
    l.listed = true;
}

void ask(uint64_t question);

void takeAnswer(uint64_t question, const Answer& answer)
{
    PrinterList& l = list();
    if (question == l.outQuestion)
        l.outQuestion = 0;
    else
        --l.givenUp;
    // A question given up on may still be answered, after the one asked in
    // its place: only what is newer than the list replaces it.
    if (question > l.answeredQuestion) {
        l.known = answer;
        l.answeredQuestion = question;
        rebuild();
        emit Printers::changes().changed();
    }
    if (l.outQuestion == 0 && l.askAgain) {
        l.askAgain = false;
        ask(l.lastQuestion);
    }
}

void ask(uint64_t question)
{
    PrinterList& l = list();
    Printers::changes(); // the receiver exists before any answer can come
    l.outQuestion = question;
    l.outSince = GetTickCount();
    std::thread([channel = l.channel, question] {
        Answer answer = askPrintSystem();
        const std::lock_guard<std::mutex> lock(channel->mutex);
        if (channel->receiver)
            QMetaObject::invokeMethod(
                channel->receiver, [question, answer] { takeAnswer(question, answer); },
                Qt::QueuedConnection);
    }).detach();
}

PdfFileChooser& chooser()
{
    static PdfFileChooser c;
    return c;
}

// The paper of the user's locale (LC_PAPER): Letter where it is the custom,
// A4 elsewhere.
QPageSize localePaper()
{
    // glibc gives the paper's size in millimetres.
    const auto width = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const auto height = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (width == 216 && height == 279)
        return QPageSize(QPageSize::Letter);
    if (width == 216 && height == 356)
        return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::A4);
}

} // namespace

const QString Printers::kPdfEntryName = QStringLiteral("Save as PDF");

PrinterListChanges& Printers::changes()
{
    PrinterList& l = list();
    if (!l.changes) {
        l.changes = new PrinterListChanges;
        {
            const std::lock_guard<std::mutex> lock(l.channel->mutex);
            l.channel->receiver = l.changes;
        }
        qAddPostRoutine([] {
            PrinterList& pl = list();
            {
                const std::lock_guard<std::mutex> lock(pl.channel->mutex);
                pl.channel->receiver = nullptr;
            }
            delete pl.changes;
            pl.changes = nullptr;
        });
    }
    return *l.changes;
}

void Printers::Refresh()
{
    PrinterList& l = list();
    const uint64_t question = ++l.lastQuestion;
    // One question at a time: asked while one is out, it follows once that
    // is answered; a question left without an answer for long is given up,
    // and this one asked on a connection of its own.
    const bool recentOut = l.outQuestion != 0 && GetTickCount() - l.outSince < uint32_t(kGiveUpMs);
    if (recentOut || (l.outQuestion != 0 && l.givenUp >= kMaxGivenUp)) {
        l.askAgain = true;
    } else {
        if (l.outQuestion != 0)
            ++l.givenUp;
        ask(question);
    }
    rebuild();
}

bool Printers::Answered()
{
    const PrinterList& l = list();
    return l.lastQuestion != 0 && l.answeredQuestion == l.lastQuestion;
}

int Printers::Count()
{
    if (!list().listed)
        Refresh();
    return int(list().entries.size());
}

PrinterEntry Printers::Item(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return list().entries[size_t(index)];
}

QString Printers::DefaultDeviceName()
{
    return list().known.defaultName;
}

void Printers::setPdfEntryOffered(bool offered)
{
    list().pdfOffered = offered;
    list().listed = false;
}

QString AskPdfFileName(QWidget* parent, const QString& suggestedPath)
{
    QString path = chooser()
                       ? chooser()(parent, suggestedPath)
                       : QFileDialog::getSaveFileName(
                             parent, QCoreApplication::translate("frmSelectPrinter", "Save as PDF"),
                             suggestedPath,
                             QCoreApplication::translate("frmSelectPrinter", "PDF files (*.pdf)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(u"pdf", Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    return path;
}

void setPdfFileChooser(PdfFileChooser c)
{
    chooser() = std::move(c);
}

// ---------------------------------------------------------- the hand-over

PrintHandOver::PrintHandOver(const QString& queue, const QString& title,
                             std::unique_ptr<QTemporaryFile> file)
    : m_queue(queue), m_file(std::move(file))
{
    connect(&m_client, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0) {
            finish(State::Taken);
            return;
        }
        // "/usr/bin/lp: Error - The printer or class does not exist.": the
        // print system's words without the program's name and the tag.
        QString why = QString::fromLocal8Bit(m_client.readAllStandardError()).trimmed();
        why = why.section(u'\n', 0, 0);
        if (why.startsWith(m_client.program() + u':'))
            why = why.mid(m_client.program().size() + 1).trimmed();
        if (why.startsWith(QStringLiteral("Error - ")))
            why = why.mid(8);
        finish(State::Refused, why);
    });
    connect(&m_client, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(State::Refused, QCoreApplication::translate(
                                       "print", "the print system's lp command could not run"));
    });
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty() || !m_file) {
        // Told once the caller has had the chance to listen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish(State::Refused,
                       QCoreApplication::translate(
                           "print", "the print system's lp command is not installed"));
            },
            Qt::QueuedConnection);
        return;
    }
    m_deadline = clock().schedule(uint32_t(kHandOverMs), [this] {
        m_deadline = 0;
        finish(State::NoAnswer);
    });
    m_client.setProgram(lp);
    m_client.setArguments({QStringLiteral("-d"), queue, QStringLiteral("-t"),
                           title.isEmpty() ? QStringLiteral("Varnelle") : title,
                           m_file->fileName()});
    m_client.setStandardOutputFile(QProcess::nullDevice());
    // The program ends without waiting for its children: a client still
    // waiting for a print server that does not answer ends with it.
    m_client.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_client.start();
}

PrintHandOver::~PrintHandOver()
{
    if (m_deadline)
        clock().cancel(m_deadline);
    if (m_client.state() != QProcess::NotRunning) {
        m_client.kill();
        m_client.waitForFinished(1000);
    }
}

void PrintHandOver::finish(State state, const QString& reason)
{
    if (m_state != State::Waiting)
        return;
    m_state = state;
    m_reason = reason;
    if (m_deadline) {
        clock().cancel(m_deadline);
        m_deadline = 0;
    }
    if (m_client.state() != QProcess::NotRunning) {
        // A print system that has not taken the job in time gets none.
        m_client.kill();
        m_client.waitForFinished(1000);
    }
    m_file.reset();
    emit finished();
}

// ------------------------------------------------------------- the printer

Printer& Printer::instance()
{
    static Printer p;
    // A job's device must go before the application does.
    static const bool registered = [] {
        qAddPostRoutine(&Printer::release);
        return true;
    }();
    (void)registered;
    return p;
}

void Printer::release()
{
    instance().EndDoc();
    instance().m_device.reset();
    instance().m_jobFile.reset();
    delete instance().m_handOver;
}

Printer::Printer() : m_font(QStringLiteral("Arial"))
{
    m_font.setPointSizeF(8.25);
    m_entry = {Printers::DefaultDeviceName(), false, {}};
}

Printer::~Printer() = default;

bool Printer::select(int index)
{
    // A job made on this selection has its own hand-over, if any.
    m_handOver = nullptr;
    const PrinterEntry e = Printers::Item(index);
    if (e.DeviceName.isEmpty())
        return false;
    EndDoc();
    m_entry = e;
    m_device.reset();
    m_jobFile.reset();
    return true;
}

void Printer::setPdfFileName(const QString& path)
{
    m_pdfFile = path;
    if (m_entry.pdf && !m_painter)
        m_device.reset();
}

void Printer::setDocName(const QString& name)
{
    m_docName = name;
    if (m_device && !m_painter)
        m_device->setTitle(m_docName.isEmpty() ? QStringLiteral("Varnelle") : m_docName);
}

void Printer::makeDevice() const
{
    if (m_device)
        return;
    // Every job is laid out as a PDF, which asks nothing of the print
    // system: a queue's job goes to a file of its own, on the queue's paper,
    // and is handed over once it is finished.
    if (m_entry.pdf) {
        m_device = std::make_unique<QPdfWriter>(m_pdfFile);
        m_device->setPageSize(localePaper());
    } else {
        m_jobFile = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                     QStringLiteral("/varnelle-job-XXXXXX.pdf"));
        // A file that cannot be made leaves the device without one: the
        // job then fails to start.
        m_jobFile->open();
        m_device = std::make_unique<QPdfWriter>(m_jobFile.get());
        m_device->setPageSize(m_entry.paper.isValid() ? m_entry.paper : localePaper());
    }
    m_device->setTitle(m_docName.isEmpty() ? QStringLiteral("Varnelle") : m_docName);
    m_device->setCreator(QStringLiteral("Varnelle"));
    m_device->setResolution(kResolution);
    // Positions count from the corner of the sheet: the margins the program
    // sets are measured from the paper's edges.
    m_device->setPageMargins(QMarginsF(0, 0, 0, 0));
}

bool Printer::begin()
{
    if (m_painter)
        return m_painter->isActive();
    makeDevice();
    m_painter = std::make_unique<QPainter>();
    const bool fileThere = m_entry.pdf || (m_jobFile && m_jobFile->isOpen());
    if (!fileThere || !m_painter->begin(m_device.get())) {
        m_failed = true;
        return false;
    }
    m_failed = false;
    m_surface = std::make_unique<hypertext::PagedPrintSurface>(m_painter.get(), m_device.get());
    return true;
}

void Printer::setScaleMode(int mode)
{
    if (mode == kTwips || mode == kPixels)
        m_scaleMode = mode;
}

double Printer::TwipsPerPixelX() const
{
    makeDevice();
    return 1440.0 / m_device->logicalDpiX();
}

double Printer::TwipsPerPixelY() const
{
    makeDevice();
    return 1440.0 / m_device->logicalDpiY();
}

double Printer::toUnitsX(double pixels) const
{
    return m_scaleMode == kPixels ? pixels : pixels * TwipsPerPixelX();
}
double Printer::toUnitsY(double pixels) const
{
    return m_scaleMode == kPixels ? pixels : pixels * TwipsPerPixelY();
}
double Printer::toPixelsX(double units) const
{
    return m_scaleMode == kPixels ? units : units / TwipsPerPixelX();
}
double Printer::toPixelsY(double units) const
{
    return m_scaleMode == kPixels ? units : units / TwipsPerPixelY();
}

double Printer::ScaleWidth() const
{
    makeDevice();
    return toUnitsX(m_device->pageLayout().fullRectPixels(m_device->resolution()).width());
}

double Printer::ScaleHeight() const
{
    makeDevice();
    return toUnitsY(m_device->pageLayout().fullRectPixels(m_device->resolution()).height());
}

void Printer::setFontName(const QString& name)
{
    m_font.setFamily(name);
}

void Printer::setFontSize(double points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

double Printer::TextWidth(const QString& text) const
{
    makeDevice();
    return toUnitsX(QFontMetricsF(m_font, m_device.get()).horizontalAdvance(text));
}

double Printer::TextHeight(const QString& text) const
{
    (void)text;
    makeDevice();
    return toUnitsY(QFontMetricsF(m_font, m_device.get()).height());
}

void Printer::Print(const QString& text)
{
    if (begin() && !text.isEmpty()) {
        m_painter->save();
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
        const QFontMetricsF fm(m_font, m_device.get());
        m_painter->drawText(QPointF(toPixelsX(m_x), toPixelsY(m_y) + fm.ascent()), text);
        m_painter->restore();
    }
    m_y += TextHeight(text);
    m_x = ScaleLeft();
}

void Printer::EndDoc()
{
    if (m_painter) {
        m_surface.reset();
        if (m_painter->isActive() && !m_painter->end())
            m_failed = true;
        m_painter.reset();
        // The next job starts on a fresh device.
        m_device.reset();
        if (m_jobFile && (m_failed || !m_jobFile->flush()))
            m_failed = true;
        if (m_jobFile && !m_failed) {
            auto* h = new PrintHandOver(m_entry.DeviceName, m_docName, std::move(m_jobFile));
            QObject::connect(h, &PrintHandOver::finished, h, &QObject::deleteLater);
            m_handOver = h;
        }
        m_jobFile.reset();
    }
    m_x = ScaleLeft();
    m_y = ScaleTop();
}

hypertext::PrintSurface* Printer::hDC()
{
    return begin() ? m_surface.get() : nullptr;
}

} // namespace platform
