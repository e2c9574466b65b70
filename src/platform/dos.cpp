#include "platform/dos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <memory>

namespace platform {

QString windowsHostDir()
{
    const QString env = qEnvironmentVariable("VARNELLE_WINDOWS");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/varnelle");
}

QString programHostDir()
{
    const QString env = qEnvironmentVariable("VARNELLE_PROGRAM");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/varnelle");
}

QString programDosDir()
{
    return QStringLiteral("C:\\VARNELLE");
}

namespace dos {

namespace {

struct Drive
{
    int type = DRIVE_NONE;
    QString folder; // host folder of the drive's root; empty for none
};

struct State
{
    std::map<QChar, Drive> drives;        // upper-case letter
    std::map<QString, QString> shares;    // upper-case name -> host folder
    std::map<QChar, QString> connections; // letter -> share as given
    std::map<QChar, QString> currentDirs; // letter -> "\SUB" (no drive)
    QChar current = u'C';
    bool loaded = false;
};

State& state()
{
    static State s;
    return s;
}

QString stripZero(const QString& s)
{
    const qsizetype z = s.indexOf(QChar(0));
    return z < 0 ? s : s.left(z);
}

int typeFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"removable")
        return DRIVE_REMOVABLE;
    if (n == u"fixed")
        return DRIVE_FIXED;
    if (n == u"remote")
        return DRIVE_REMOTE;
    if (n == u"cdrom")
        return DRIVE_CDROM;
    return DRIVE_NONE;
}

void load()
{
    State& s = state();
    if (s.loaded)
        return;
    s.loaded = true;
    s.drives[u'C'] = Drive{DRIVE_FIXED, QString()};
    QFile f(windowsHostDir() + QStringLiteral("/platform.ini"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString section;
    // Lines end in LF, CR LF or CR alone, as in the settings files.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (QString line : QString::fromUtf8(f.readAll()).split(lineEnd)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == u"drives" && key.size() >= 1 && key[0].isLetter()) {
            const qsizetype comma = value.indexOf(u',');
            Drive d;
            d.type = typeFromName(comma < 0 ? value : value.left(comma));
            if (comma >= 0)
                d.folder = QDir::cleanPath(value.mid(comma + 1).trimmed());
            if (d.type != DRIVE_NONE)
                s.drives[key[0].toUpper()] = d;
        } else if (section == u"shares") {
            s.shares[key.toUpper()] = QDir::cleanPath(value);
        } else if (section == u"connections" && key.size() >= 1 && key[0].isLetter()) {
            s.connections[key[0].toUpper()] = value;
        }
    }
}

QString shareFolder(const QString& share)
{
    const auto& shares = state().shares;
    auto it = shares.find(stripZero(share).trimmed().toUpper());
    return it == shares.end() ? QString() : it->second;
}

// The host folder behind a drive letter; empty when there is none.
QString driveFolder(QChar letter)
{
    const State& s = state();
    if (auto c = s.connections.find(letter); c != s.connections.end())
        return shareFolder(c->second);
    if (auto d = s.drives.find(letter); d != s.drives.end())
        return d->second.folder;
    return QString();
}

// Finds one component in a host folder without regard to case.
QString matchComponent(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral("/") : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

// Joins components below a host folder, matching the existing ones.
QString walk(QString host, const QStringList& parts)
{
    bool matching = true;
    for (const QString& part : parts) {
        if (matching) {
            const QString found = matchComponent(host, part);
            if (!found.isEmpty()) {
                host += u'/' + found;
                continue;
            }
            matching = false;
        }
        host += u'/' + part;
    }
    return host;
}

// Splits "a\b\..\c" into normalised components.
QStringList components(const QString& path)
{
    QStringList out;
    for (const QString& p : path.split(u'\\', Qt::SkipEmptyParts)) {
        if (p == u".")
            continue;
        if (p == u"..") {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(p);
    }
    return out;
}

struct Mount
{
    QString dosPrefix; // upper case, no trailing backslash, e.g. "C:\WINDOWS"
    QString host;
};

// The absolute form "X:\A\B" of a DOS path, or "\\SERVER\SHARE\..." for UNC.
QString absolute(QString p)
{
    p.replace(u'/', u'\\');
    p = stripZero(p).trimmed();
    if (p.startsWith(QLatin1String("\\\\")))
        return p;
    const State& s = state();
    QChar drive = s.current;
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter()) {
        drive = p[0].toUpper();
        p = p.mid(2);
    }
    QString rel;
    if (!p.startsWith(u'\\')) {
        auto it = s.currentDirs.find(drive);
        rel = it == s.currentDirs.end() ? QString() : it->second;
        rel += u'\\';
    }
    return QString(drive) + u':' + u'\\' + components(rel + p).join(u'\\');
}

} // namespace

void reset()
{
    state() = State();
    load();
}

QString hostPath(const QString& dosPath)
{
    load();
    const QString abs = absolute(dosPath);
    if (abs.startsWith(QLatin1String("\\\\"))) {
        const QStringList parts = components(abs.mid(2));
        if (parts.size() < 2)
            return QString();
        const QString folder = shareFolder(QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1]);
        if (folder.isEmpty())
            return QString();
        return walk(folder, parts.mid(2));
    }
    const QChar drive = abs[0];
    const QStringList parts = components(abs.mid(2));
    if (drive == u'C') {
        const Mount mounts[] = {{QStringLiteral("WINDOWS"), windowsHostDir()},
                                {QStringLiteral("VARNELLE"), programHostDir()}};
        for (const Mount& m : mounts)
            if (!parts.isEmpty() && parts[0].compare(m.dosPrefix, Qt::CaseInsensitive) == 0)
                return walk(m.host, parts.mid(1));
    }
    const QString root = driveFolder(drive);
    if (root.isEmpty())
        return QString();
    return walk(root, parts);
}

QString matchHostPath(const QString& hostPath)
{
    if (hostPath.isEmpty() || QFileInfo::exists(hostPath))
        return hostPath;
    const bool rooted = hostPath.startsWith(u'/');
    return walk(rooted ? QString() : QStringLiteral("."), hostPath.split(u'/', Qt::SkipEmptyParts));
}

bool fileExists(const QString& dosPath)
{
    const QString h = hostPath(dosPath);
    return !h.isEmpty() && QFileInfo(h).isFile();
}

bool directoryExists(const QString& dosPath)
{
    const QString h = hostPath(dosPath);
    return !h.isEmpty() && QFileInfo(h).isDir();
}

QChar currentDrive()
{
    load();
    return state().current;
}

QString CurDir(QChar drive)
{
    load();
    const State& s = state();
    const QChar d = drive.isNull() ? s.current : drive.toUpper();
    auto it = s.currentDirs.find(d);
    return QString(d) + u':' + (it == s.currentDirs.end() ? QStringLiteral("\\") : it->second);
}

int ChDrive(const QString& drive)
{
    load();
    const QString d = drive.trimmed();
    if (d.isEmpty() || !d[0].isLetter())
        return kPathNotFound;
    const QChar letter = d[0].toUpper();
    if (!directoryExists(QString(letter) + QStringLiteral(":\\")))
        return kPathNotFound;
    state().current = letter;
    return 0;
}

int ChDir(const QString& path)
{
    load();
    if (!directoryExists(path))
        return kPathNotFound;
    const QString abs = absolute(path);
    if (abs.startsWith(QLatin1String("\\\\")))
        return kPathNotFound;
    const QStringList parts = components(abs.mid(2));
    state().currentDirs[abs[0]] = u'\\' + parts.join(u'\\');
    return 0;
}

QStringList mappedFolders()
{
    load();
    QStringList folders;
    for (const auto& [letter, drive] : state().drives)
        if (!drive.folder.isEmpty())
            folders << drive.folder;
    for (const auto& [name, folder] : state().shares)
        folders << folder;
    return folders;
}

bool MkDir(const QString& dosPath)
{
    const QString h = hostPath(dosPath);
    if (h.isEmpty() || QFileInfo::exists(h))
        return false;
    const QFileInfo info(h);
    return QDir(info.absolutePath()).mkdir(info.fileName());
}

} // namespace dos

namespace {
std::map<int, std::unique_ptr<QFile>>& openFiles()
{
    static std::map<int, std::unique_ptr<QFile>> files;
    return files;
}
int nextHandle = 5; // 0-4 were the standard handles
} // namespace

int OpenFile(const QString& dosPath, OFSTRUCT& ofs, unsigned mode)
{
    ofs = OFSTRUCT();
    const QString host = dos::hostPath(dosPath);
    auto f = std::make_unique<QFile>(host);
    if (host.isEmpty() || !QFileInfo(host).isFile() || !f->open(QIODevice::ReadOnly)) {
        ofs.nErrCode = 2; // file not found
        return HFILE_ERROR;
    }
    const QByteArray name = dosPath.toLatin1().left(sizeof(ofs.szPathName) - 1);
    std::copy(name.begin(), name.end(), ofs.szPathName);
    const int handle = nextHandle++;
    if (mode & OF_EXIST)
        return handle;
    openFiles()[handle] = std::move(f);
    return handle;
}

int _lclose(int handle)
{
    auto& files = openFiles();
    auto it = files.find(handle);
    if (it == files.end())
        return HFILE_ERROR;
    files.erase(it);
    return 0;
}

int GetDriveType(int driveNumber)
{
    if (driveNumber < 0 || driveNumber > 25)
        return DRIVE_NONE;
    dos::load();
    const dos::State& s = dos::state();
    const QChar letter = QChar(u'A' + driveNumber);
    if (s.connections.count(letter))
        return DRIVE_REMOTE;
    auto it = s.drives.find(letter);
    return it == s.drives.end() ? DRIVE_NONE : it->second.type;
}

namespace {
// "F:" or "f" -> 'F'; a null character for anything else.
QChar localLetter(const QString& localName)
{
    const QString n = dos::stripZero(localName).trimmed();
    if (n.isEmpty() || !n[0].isLetter() || n.size() > 2 || (n.size() == 2 && n[1] != u':'))
        return QChar();
    return n[0].toUpper();
}
} // namespace

int WNetAddConnection(const QString& netPath, const QString& password, const QString& localName)
{
    (void)password; // shares of the share table are open to the user
    dos::load();
    dos::State& s = dos::state();
    const QChar letter = localLetter(localName);
    if (letter.isNull())
        return WN_BAD_LOCALNAME;
    if (s.connections.count(letter) || s.drives.count(letter))
        return WN_ALREADY_CONNECTED;
    if (dos::shareFolder(netPath).isEmpty())
        return WN_BAD_NETNAME;
    s.connections[letter] = dos::stripZero(netPath).trimmed();
    return WN_SUCCESS;
}

int WNetGetConnection(const QString& localName, QString& buffer, int& size)
{
    dos::load();
    const dos::State& s = dos::state();
    const QChar letter = localLetter(localName);
    auto it = letter.isNull() ? s.connections.end() : s.connections.find(letter);
    if (it == s.connections.end())
        return WN_NOT_CONNECTED;
    const QString name = it->second + QChar(0);
    if (buffer.size() < name.size())
        buffer.resize(name.size(), u' ');
    buffer.replace(0, name.size(), name);
    size = int(it->second.size());
    return WN_SUCCESS;
}

int WNetCancelConnection(const QString& name, bool force)
{
    (void)force; // nothing holds files open on our connections
    dos::load();
    dos::State& s = dos::state();
    const QChar letter = localLetter(name);
    if (!letter.isNull())
        return s.connections.erase(letter) ? WN_SUCCESS : WN_NOT_CONNECTED;
    for (auto it = s.connections.begin(); it != s.connections.end(); ++it)
        if (it->second.compare(dos::stripZero(name).trimmed(), Qt::CaseInsensitive) == 0) {
            s.connections.erase(it);
            return WN_SUCCESS;
        }
    return WN_NOT_CONNECTED;
}

} // namespace platform
