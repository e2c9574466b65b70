// Entry point of every test executable: a QApplication exists for the whole
// run, as it does in the program, so that widgets, timers and event loops work.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; the "threadsafe" style re-executes the binary, which
    // is the only safe way with a Qt application alive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Tests run without a display and without a sound card unless the
    // environment asks for them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    // Printer lists come from no print system at all (a server socket that
    // does not exist) unless a test brings its own: no test reaches the
    // machine's print system.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", "/nonexistent/varnelle-tests/cups.sock");
    // The program speaks the desktop's language: tests read its English
    // texts whatever the developer's desktop speaks (LANGUAGE comes before
    // LANG), unless a test chooses another.
    qputenv("LANGUAGE", "en");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
