#include "sampler_source.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace mediagen {

QString PictureSource::value(const QString& key) const
{
    for (const PictureEntry& e : entries)
        if (e.key == key)
            return e.fields.join(QStringLiteral(" | "));
    return {};
}

QStringList PictureSource::fields(const QString& key) const
{
    for (const PictureEntry& e : entries)
        if (e.key == key)
            return e.fields;
    return {};
}

bool PictureSource::has(const QString& key) const
{
    for (const PictureEntry& e : entries)
        if (e.key == key)
            return true;
    return false;
}

QList<PictureEntry> PictureSource::all(const QString& key) const
{
    QList<PictureEntry> out;
    for (const PictureEntry& e : entries)
        if (e.key == key)
            out << e;
    return out;
}

bool readPictureSources(const QString& file, Figures* figures, QList<PictureSource>* out,
                        QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + file;
        return false;
    }
    const QString where = QFileInfo(file).fileName();
    QTextStream in(&f);
    int number = 0;
    QSet<QString> inherited; // keys the current picture took from the one it is like
    while (!in.atEnd()) {
        ++number;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString key = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        auto problem = [&](const QString& what) {
            *error = QStringLiteral("%1:%2: %3").arg(where).arg(number).arg(what);
            return false;
        };
        if (key == QLatin1String("let")) {
            const qsizetype eq = rest.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return problem(QStringLiteral("let needs NAME = VALUE"));
            QString why;
            if (!figures->let(rest.left(eq).trimmed(), rest.mid(eq + 1).trimmed(), &why))
                return problem(why);
            continue;
        }
        if (key == QLatin1String("picture")) {
            if (rest.isEmpty())
                return problem(QStringLiteral("picture needs a name"));
            for (const PictureSource& p : *out)
                if (p.name.compare(rest, Qt::CaseInsensitive) == 0)
                    return problem(QStringLiteral("picture %1 comes twice").arg(rest));
            out->append(PictureSource{rest, number, {}});
            inherited.clear();
            continue;
        }
        if (out->isEmpty())
            return problem(QStringLiteral("\"%1\" before the first picture").arg(key));
        PictureSource& pic = out->last();
        if (key == QLatin1String("like")) {
            // A picture like an earlier one: its lines, of which any key
            // this picture gives again is replaced.
            if (!pic.entries.isEmpty())
                return problem(QStringLiteral("like must be the first line of a picture"));
            const PictureSource* base = nullptr;
            for (const PictureSource& p : *out)
                if (&p != &pic && p.name.compare(rest, Qt::CaseInsensitive) == 0)
                    base = &p;
            if (!base)
                return problem(QStringLiteral("like %1: no such picture before it").arg(rest));
            pic.entries = base->entries;
            for (const PictureEntry& e : pic.entries)
                inherited.insert(e.key);
            continue;
        }
        if (inherited.remove(key))
            pic.entries.removeIf([&](const PictureEntry& e) { return e.key == key; });
        QStringList fields = rest.split(QLatin1Char('|'));
        for (QString& s : fields)
            s = s.trimmed();
        pic.entries.append(PictureEntry{key, fields, number});
    }
    return true;
}

} // namespace mediagen
