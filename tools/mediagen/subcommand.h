// The subcommands of mediagen and how they are found.
//
// Every subcommand lives in a file of its own under commands/ and registers
// itself; main.cpp only looks the name up. To add one:
//
//   1. Create tools/mediagen/commands/<name>.cpp (the build picks up every
//      .cpp file in that folder; no CMakeLists edit is needed).
//   2. In it, write the function and register it at namespace scope:
//
//        #include "canvas.h"
//        #include "subcommand.h"
//        namespace {
//        int runLogo(const QStringList& args) // the arguments after "logo"
//        {
//            if (args.size() != 1)
//                return mediagen::usageError();
//            mediagen::Canvas c(QSize(200, 80), QStringLiteral("logo"));
//            c.text(QRectF(8, 8, 184, 64), QStringLiteral("Varnelle"),
//                   mediagen::TextStyle(28).bold().shrinkTo(18).centred());
//            return mediagen::finishPicture(c, args[0] + QStringLiteral("/logo.bmp"));
//        }
//        } // namespace
//        MEDIAGEN_SUBCOMMAND(logo, "<home>", "paints the logo", runLogo)
//
//   3. Call it from a content CMakeLists with
//      `$<TARGET_FILE:mediagen> logo ${VARNELLE_HOME_DIR}`.
//
// A subcommand returns 0 on success; on failure it prints what went wrong
// (fail() does) and returns non-zero, which stops the build. Painted text goes
// through Canvas::text (text_fit.h), so text that does not fit its box fails
// the build instead of being cut.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace mediagen {

using SubcommandFunction = int (*)(const QStringList& args);

struct Subcommand
{
    QString name;
    QString arguments; // shown in the usage text after the name
    QString summary;
    SubcommandFunction run = nullptr;
};

// Every registered subcommand, sorted by name.
std::vector<Subcommand> subcommands();

// Registers a subcommand when the program starts (see MEDIAGEN_SUBCOMMAND).
struct SubcommandRegistration
{
    SubcommandRegistration(const char* name, const char* arguments, const char* summary,
                           SubcommandFunction run);
};

// Prints "mediagen: WHAT" on stderr and returns 1.
int fail(const QString& what);

// The usage text: one entry per subcommand.
QString usageText();

// Prints the usage text on stderr and returns 2.
int usageError();

} // namespace mediagen

#define MEDIAGEN_SUBCOMMAND(name, arguments, summary, function)                                    \
    static const mediagen::SubcommandRegistration mediagenSubcommand_##name(#name, arguments,      \
                                                                            summary, function);
