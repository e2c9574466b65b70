// varnelle-layoutgen: writes the synthetic full-size element layout table,
// as a workbook file or, with --records, as a persisted record stream; with
// --csv DIR it builds a table from the six CSV sources of a title instead.
#include "full_size_table.h"
#include "layout_book.h"
#include "record_stream_writer.h"
#include "sheet/csv_import.h"
#include "sheet/native_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString out, csvDir;
    bool records = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--records"))
            records = true;
        else if (args[i] == QLatin1String("--csv") && i + 1 < args.size())
            csvDir = args[++i];
        else if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            out = args[++i];
        else
            out.clear(), i = args.size();
    }
    if (out.isEmpty()) {
        std::fputs("usage: varnelle-layoutgen [--records] [--csv DIR] -o OUT\n"
                   "  writes the full-size synthetic element layout table, or the table\n"
                   "  of DIR/topics.csv, calculators.csv, graphics.csv, video.csv,\n"
                   "  tips.csv and sound.csv\n",
                   stderr);
        return 2;
    }
    QString error;
    std::unique_ptr<sheet::Workbook> wb;
    if (csvDir.isEmpty()) {
        LayoutBook book;
        FullSizeTable::fill(book);
        wb = book.take();
    } else {
        const char* const files[] = {"topics", "calculators", "graphics", "video", "tips", "sound"};
        wb = std::make_unique<sheet::Workbook>();
        for (int s = 1; s <= 6; ++s) {
            wb->addSheet(LayoutBook::sheetName(s));
            QFile f(csvDir + u'/' + QLatin1String(files[s - 1]) + QLatin1String(".csv"));
            if (!f.open(QIODevice::ReadOnly) ||
                !sheet::CsvImport::import(*wb, s, f.readAll(), {1, 1}, &error)) {
                std::fprintf(stderr, "varnelle-layoutgen: %s: %s\n", qPrintable(f.fileName()),
                             qPrintable(error.isEmpty() ? f.errorString() : error));
                return 1;
            }
        }
    }
    if (!records) {
        if (!sheet::NativeFile::write(*wb, out, &error)) {
            std::fprintf(stderr, "varnelle-layoutgen: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    const QByteArray bytes = RecordStreamWriter::serialize(*wb, &error);
    QSaveFile f(out);
    if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() ||
        !f.commit()) {
        std::fprintf(stderr, "varnelle-layoutgen: %s\n",
                     qPrintable(bytes.isEmpty() ? error : f.errorString()));
        return 1;
    }
    return 0;
}
