#include "platform/profile.h"

#include "platform/dos.h"
#include "sheet/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace platform {

namespace {

QString resolve(const QString& file)
{
    QString dosPath = file;
    if (!dosPath.contains(u'\\') && !dosPath.contains(u'/') && !dosPath.contains(u':'))
        dosPath = GetWindowsDirectory() + u'\\' + dosPath;
    return dos::hostPath(dosPath);
}

// A profile file as lines, with the positions of its sections and keys.
struct ProfileText
{
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool finalEol = true;
    bool utf8 = false;

    // Files of the original system are single-byte text, which Latin-1
    // keeps byte for byte; a file that is valid UTF-8 (plain ASCII
    // included) is read, and written back, as UTF-8.
    static QString decode(const QByteArray& bytes, bool& utf8)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        utf8 = !decoder.hasError();
        return utf8 ? text : QString::fromLatin1(bytes);
    }

    static std::optional<ProfileText> read(const QString& hostPath, QString* error = nullptr)
    {
        QFile f(hostPath);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = f.errorString();
            return std::nullopt;
        }
        ProfileText p;
        const QString text = decode(f.readAll(), p.utf8);
        // CR LF, LF and CR alone each end a line; a write goes on with the
        // line end the file uses first.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        if (const QRegularExpressionMatch m = lineEnd.match(text); m.hasMatch())
            p.eol = m.captured();
        p.lines = text.split(lineEnd);
        p.finalEol = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
        if (p.finalEol && !p.lines.isEmpty())
            p.lines.removeLast();
        return p;
    }

    static std::optional<QString> sectionName(const QString& line)
    {
        const QString t = line.trimmed();
        if (!t.startsWith(u'['))
            return std::nullopt;
        const qsizetype close = t.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        return t.mid(1, close - 1).trimmed();
    }

    // Index of the section's header line, or -1.
    int findSection(const QString& section) const
    {
        for (int i = 0; i < lines.size(); ++i) {
            const auto name = sectionName(lines[i]);
            if (name && name->compare(section.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // One past the section's last line.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < lines.size() && !sectionName(lines[i]))
            ++i;
        return i;
    }

    static bool keyOf(const QString& line, QString& key, QString& value)
    {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            return false;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return false;
        key = line.left(eq).trimmed();
        value = line.mid(eq + 1).trimmed();
        return true;
    }

    int findKey(int header, const QString& key) const
    {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            QString k, v;
            if (keyOf(lines[i], k, v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QByteArray bytes() const
    {
        QString text = lines.join(eol);
        if (finalEol && !lines.isEmpty())
            text += eol;
        // A single-byte file stays so while every character fits in one
        // byte; a name in another script turns it into UTF-8.
        bool fits = true;
        for (const QChar c : text)
            fits = fits && c.unicode() < 0x100;
        return utf8 || !fits ? text.toUtf8() : text.toLatin1();
    }
};

QString g_lastWriteError;

int fail(const QString& why)
{
    g_lastWriteError = why;
    return 0;
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString GetWindowsDirectory()
{
    return QStringLiteral("C:\\WINDOWS");
}

int GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                            QString& returned, int size, const QString& file)
{
    QString value = def;
    if (const auto p = ProfileText::read(resolve(file))) {
        const int header = p->findSection(section);
        if (header >= 0) {
            const int line = p->findKey(header, key);
            if (line >= 0) {
                QString k, v;
                ProfileText::keyOf(p->lines[line], k, v);
                value = unquote(v);
            }
        }
    }
    const int room = size > 0 ? size - 1 : 0;
    returned = value.left(room);
    return int(returned.size());
}

int WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                              const QString& file)
{
    const QString host = resolve(file);
    if (host.isEmpty())
        return fail(QCoreApplication::translate("users", "Path not found"));
    ProfileText p;
    if (QFile::exists(host)) {
        QString error;
        auto existing = ProfileText::read(host, &error);
        if (!existing)
            return fail(error);
        p = *existing;
    }
    int header = p.findSection(section);
    if (header < 0) {
        if (!p.lines.isEmpty() && !p.lines.back().trimmed().isEmpty())
            p.lines.append(QString());
        p.lines.append(u'[' + section + u']');
        p.lines.append(key + u'=' + value);
    } else {
        const int line = p.findKey(header, key);
        if (line >= 0) {
            const QString& old = p.lines[line];
            const QString oldKey = old.left(old.indexOf(u'=')).trimmed();
            p.lines[line] = oldKey + u'=' + value;
        } else {
            // After the section's last non-blank line, so that a blank line
            // separating it from the next section stays where it is.
            int at = p.sectionEnd(header);
            while (at > header + 1 && p.lines[at - 1].trimmed().isEmpty())
                --at;
            p.lines.insert(at, key + u'=' + value);
        }
    }
    p.finalEol = true;
    QString error;
    if (!sheet::writeWholeFile(host, p.bytes(), &error))
        return fail(error);
    g_lastWriteError.clear();
    return 1;
}

QString LastProfileWriteError()
{
    return g_lastWriteError;
}

} // namespace platform
