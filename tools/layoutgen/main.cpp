// varnelle-layoutgen: writes the synthetic full-size element layout table,
// as a workbook file or, with --records, as a persisted record stream.
#include "cli/command_line.h"
#include "full_size_table.h"
#include "layout_book.h"
#include "record_stream_writer.h"
#include "sheet/native_file.h"
#include "sheet/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {
QString usageText()
{
    return QStringLiteral("usage: varnelle-layoutgen [--records] -o OUT\n"
                          "Writes the full-size synthetic element layout table.\n"
                          "options:\n"
                          "  -o OUT         the file to write\n"
                          "  --records      write a record stream instead of a workbook file\n") +
           cli::commonOptions();
}
} // namespace

// Returns 0 on success and 1, with a message on stderr, when the table cannot be converted or
// written; bad arguments return the status that cli::usageError gives.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString out;
    bool records = false;
    const QString name = QStringLiteral("varnelle-layoutgen");
    // Arguments are taken from left to right and the first decisive one ends the run, so "--help
    // -x" prints the help while "-x --help" is a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            cli::printOut(usageText());
            return 0;
        }
        if (args[i] == QLatin1String("--version")) {
            cli::printOut(cli::versionLine(name));
            return 0;
        }
        // -o takes the following argument whatever it looks like: "-o --records" writes a workbook
        // file named "--records". With nothing after it, -o fails the size test and is reported as
        // an unknown option. When -o is repeated, the last path counts.
        if (args[i] == QLatin1String("--records"))
            records = true;
        else if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            out = args[++i];
        else if (args[i].startsWith(u'-'))
            return cli::usageError(name, QStringLiteral("unknown option '%1'").arg(args[i]),
                                   usageText());
        else
            return cli::usageError(name, QStringLiteral("unexpected argument '%1'").arg(args[i]),
                                   usageText());
    }
    // An empty string passed to -o ends here too, just like a missing -o.
    if (out.isEmpty())
        return cli::usageError(name, QStringLiteral("-o OUT is required"), usageText());
    LayoutBook book;
    FullSizeTable::fill(book);
    QString error;
    if (!records) {
        if (!sheet::NativeFile::write(book.workbook(), out, &error)) {
            std::fprintf(stderr, "varnelle-layoutgen: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    const QByteArray bytes = RecordStreamWriter::serialize(book.workbook(), &error);
    // An empty array means that a value had no form in the stream. The test comes first so that
    // writeWholeFile is not called then and OUT is left as it was.
    if (bytes.isEmpty() || !sheet::writeWholeFile(out, bytes, &error)) {
        std::fprintf(stderr, "varnelle-layoutgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
