// varnelle-mainart OUT.bmp: writes the main window's background picture
// (638 x 456 pixels, 24-bit) as the title's program\main.bmp.
#include "cli/command_line.h"
#include "sheet/whole_file.h"
#include "storyboard/main_window_art.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Painting needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it; a value from the caller's environment is kept.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString usage = QStringLiteral("usage: varnelle-mainart OUT.bmp\n"
                                         "Paints the main window's background picture.\n"
                                         "options:\n") +
                          cli::commonOptions();
    if (const auto status =
            cli::handleFirst(args.mid(1), QStringLiteral("varnelle-mainart"), usage))
        return *status;
    // args still holds the program name at index 0, so a size of 2 means exactly one path.
    if (args.size() != 2) {
        cli::printErr(usage);
        return cli::kUsageError;
    }
    const QString out = args[1];
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QImage picture = art::MainWindowPicture().convertToFormat(QImage::Format_RGB888);
    QBuffer bmp;
    QString error;
    // The picture is encoded in memory first and the chain stops at the first failure, so OUT is
    // written only once the whole BMP exists.
    if (!bmp.open(QIODevice::WriteOnly) || !picture.save(&bmp, "BMP") ||
        !sheet::writeWholeFile(out, bmp.data(), &error)) {
        std::fprintf(stderr, "varnelle-mainart: cannot write %s: %s\n", qPrintable(out),
                     qPrintable(error));
        return 1;
    }
    return 0;
}
