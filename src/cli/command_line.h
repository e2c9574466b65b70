// The usual command-line form shared by the program and its tools: --help
// prints the usage on standard output and exits 0, --version prints one line
// with the name and version and exits 0, and a usage error (an unknown
// option, a missing argument) prints a message and the usage on standard
// error and exits 2.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

// The exit status of a command line that could not be understood.
constexpr int kUsageError = 2;

// "NAME (Varnelle) VERSION", the answer to --version.
QString versionLine(const QString& name);

// The options every command has, as lines of its --help text.
QString commonOptions();

// Writes text to standard output (--help) or standard error.
void printOut(const QString& text);
void printErr(const QString& text);

// Writes "NAME: MESSAGE" and then usage to standard error; returns
// kUsageError.
int usageError(const QString& name, const QString& message, const QString& usage);

// For a command whose first argument may be --help (-h) or --version:
// prints the answer and gives 0 when it is one of them; gives a usage error
// when it is another option that the command has no use for in first place
// (knownFirst lists the options it does take there); nothing otherwise.
std::optional<int> handleFirst(const QStringList& args, const QString& name, const QString& usage,
                               const QStringList& knownFirst = {});

} // namespace cli
