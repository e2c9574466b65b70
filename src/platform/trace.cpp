/*
 * Writes each event as one line of a log file and hands it to an optional observer first. The file
 * is opened on first use and kept for the life of the process, so the environment variable is read
 * once. After closeTrace neither file nor observer gets anything.
 */
#include "platform/trace.h"

#include "platform/clock.h"

#include <QFile>
#include <memory>

namespace platform {

namespace {

QFile* traceFile()
{
    static std::unique_ptr<QFile> file = []() -> std::unique_ptr<QFile> {
        const QString path = qEnvironmentVariable("VARNELLE_TRACE");
        if (path.isEmpty())
            return nullptr;
        auto f = std::make_unique<QFile>(path);
        // A path that cannot be opened leaves the trace off for the whole run.
        if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return nullptr;
        return f;
    }();
    return file.get();
}

TraceObserver& observer()
{
    static TraceObserver o;
    return o;
}

bool g_closed = false;

} // namespace

bool traceEnabled()
{
    return traceFile() != nullptr;
}

void setTraceObserver(TraceObserver o)
{
    observer() = std::move(o);
}

void closeTrace()
{
    g_closed = true;
}

void trace(const QString& word, const QString& text)
{
    if (g_closed)
        return;
    if (observer())
        observer()(word, text);
    QFile* f = traceFile();
    if (!f)
        return;
    QString line = word;
    if (!text.isEmpty())
        line += QLatin1Char(' ') + text;
    // Line breaks inside a text would split the event over several lines.
    line.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    // Runs after the CRLF replacement, so that a pair becomes one "\n" mark instead of two.
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    line.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    line += QStringLiteral(" @%1\n").arg(GetTickCount());
    f->write(line.toUtf8());
    f->flush();
}

} // namespace platform
