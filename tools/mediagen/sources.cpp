#include "sources.h"

#include <QFile>
#include <QTextStream>

namespace mediagen {

QStringList recordsOf(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            out << line;
    }
    return out;
}

QStringList fieldsOf(const QString& record)
{
    QStringList f = record.split(QLatin1Char('|'));
    for (QString& s : f)
        s = s.trimmed();
    return f;
}

} // namespace mediagen
