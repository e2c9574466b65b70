// Prints topics of a title and a calculator of a workbook to a PDF the way
// the Print button does, so that a person can look at the pages (render
// them with pdftoppm):
//   print_sample OUT.pdf --title FILE --header TEXT [--topic KEY]
//                [--details KEY] [--workbook FILE --sheet N [--set R,C=NUMBER]...]
// The objects print in the program's order: topic, details, sheet.
#include "media/print_command.h"
#include "media/vn_print.h"
#include "platform/hypertext.h"
#include "platform/printer.h"
#include "platform/spreadsheet.h"

#include <QApplication>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: print_sample OUT.pdf --title FILE --header TEXT [--topic KEY] "
                         "[--details KEY] [--workbook FILE --sheet N [--set R,C=NUMBER]...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0].startsWith(u'-'))
        return usage();
    const QString out = args[0];
    QString title, header, topic, details, workbook;
    int sheet = 0;
    QStringList sets;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& opt = args[i];
        const QString& value = args[i + 1];
        if (opt == u"--title")
            title = value;
        else if (opt == u"--header")
            header = value;
        else if (opt == u"--topic")
            topic = value;
        else if (opt == u"--details")
            details = value;
        else if (opt == u"--workbook")
            workbook = value;
        else if (opt == u"--sheet")
            sheet = value.toInt();
        else if (opt == u"--set")
            sets << value;
        else
            return usage();
    }
    if (title.isEmpty() && workbook.isEmpty())
        return usage();

    QList<QObject*> objects;
    platform::HypertextControl master, detail;
    for (auto [control, key] : {std::pair{&master, topic}, std::pair{&detail, details}}) {
        if (key.isEmpty())
            continue;
        if (control->setTitleFile(title) != 0 || !control->jumpToContext(key)) {
            std::fprintf(stderr, "print_sample: no topic %s in %s\n", qPrintable(key),
                         qPrintable(title));
            return 1;
        }
        objects << control;
    }
    platform::Spreadsheet ss;
    if (!workbook.isEmpty()) {
        if (ss.read(workbook) != 0 || !ss.setSheet(sheet)) {
            std::fprintf(stderr, "print_sample: no sheet %d in %s\n", sheet, qPrintable(workbook));
            return 1;
        }
        for (const QString& s : sets) {
            const QStringList cell = s.section(u'=', 0, 0).split(u',');
            if (cell.size() != 2)
                return usage();
            ss.setNumber(cell[0].toInt(), cell[1].toInt(), s.section(u'=', 1).toDouble());
        }
        objects << &ss;
    }

    platform::Printers::Refresh();
    int pdf = -1;
    for (int i = 0; i < platform::Printers::Count(); ++i)
        if (platform::Printers::Item(i).pdf)
            pdf = i;
    platform::Printer::instance().setPdfFileName(out);
    VNPrint().DoPrint(objects, int16_t(pdf), header, PrintFooterNotice());
    if (platform::Printer::instance().lastJobFailed()) {
        std::fprintf(stderr, "print_sample: %s could not be written\n", qPrintable(out));
        return 1;
    }
    return 0;
}
