#include "users/data_file.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/language.h"
#include "app/sounds.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/spreadsheet.h"
#include "platform/trace.h"
#include "sheet/relabel.h"
#include "storyboard/calculator_rules.h"
#include "users/frm_save_opt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace users {

namespace {

const QString kTitle = QStringLiteral("Varnelle");
const QString kWorkbook = QStringLiteral("\\varnelle.vts");
const QString kFloppyFile = QStringLiteral("A:\\varnelle.vts");

QString Setting(const char* key)
{
    return app::ReadSetting(app::strUserName, QString::fromLatin1(key));
}

void Write(const QString& section, const char* key, const QString& value)
{
    app::WriteSetting(section, QString::fromLatin1(key), value);
}

bool probe(const QString& dosPath)
{
    const int h = platform::OpenFile(dosPath, app::sharedOfs(), platform::OF_READ);
    if (h == platform::HFILE_ERROR)
        return false;
    platform::_lclose(h);
    return true;
}

// A removable drive whose disk is out: the drive's folder is missing.
bool noDiskIn(const QString& dosPath)
{
    if (dosPath.size() < 2 || dosPath[1] != u':' || !dosPath[0].isLetter())
        return false;
    const int drive = dosPath[0].toUpper().unicode() - 'A';
    return platform::GetDriveType(drive) == platform::DRIVE_REMOVABLE &&
           !platform::dos::directoryExists(dosPath.left(2) + u'\\');
}

// Where a file on a removable drive is on this computer: the phrase (" to
// %1 (the folder %2)") with the drive and its folder, in the language
// spoken; nothing for any other drive. A floppy here is a folder, and a user who is told that the
// disk is missing needs to know which.
QString driveFolder(const QString& dosPath, const char* phrase)
{
    if (dosPath.size() < 2 || dosPath[1] != u':' || !dosPath[0].isLetter())
        return QString();
    const int drive = dosPath[0].toUpper().unicode() - 'A';
    if (platform::GetDriveType(drive) != platform::DRIVE_REMOVABLE)
        return QString();
    const QString folder = platform::dos::hostPath(dosPath.left(2) + u'\\');
    if (folder.isEmpty())
        return QString();
    return QCoreApplication::translate("users", phrase)
        .arg(dosPath.left(2).toUpper(), QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

// The floppy disk's workbook of the user of section: named after the user's
// folder, so that users who share the drive never write one file.
QString FloppyFile(const QString& section)
{
    const QString path = app::ReadSetting(section, QStringLiteral("Path")).trimmed();
    const QString folder = path.mid(path.lastIndexOf(u'\\') + 1);
    return folder.isEmpty() ? kFloppyFile
                            : QStringLiteral("A:\\") + folder + QStringLiteral(".vts");
}

bool readsAsWorkbook(const QString& hostPath)
{
    platform::Spreadsheet probe;
    return probe.read(hostPath) == 0;
}

QByteArray contentOf(const QString& hostPath)
{
    QFile f(hostPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the file that a save is about to replace: the last good workbook
// as ".bak"; a file that does not read as one as ".damaged" (numbered, so
// that no damaged file is ever overwritten). "" or why it could not be kept.
QString keepPrevious(const QString& hostPath)
{
    if (!QFileInfo(hostPath).isFile())
        return QString();
    if (readsAsWorkbook(hostPath))
        return platform::KeepFileAs(hostPath, hostPath + QStringLiteral(".bak"));
    const QByteArray damaged = contentOf(hostPath);
    QString place = hostPath + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(place); ++n) {
        if (contentOf(place) == damaged)
            return QString(); // kept at an earlier save
        place = hostPath + QStringLiteral(".damaged") + QString::number(n);
    }
    return platform::KeepFileAs(hostPath, place);
}

// Shows the hourglass while it lives and then the normal pointer.
struct Hourglass
{
    Hourglass() { platform::setScreenMousePointer(11); }
    ~Hourglass() { platform::setScreenMousePointer(0); }
};

} // namespace

QString TemplateFile()
{
    // The title's own copy comes first: it lies where no user saves (a CD,
    // a server's share). The program folder's copy serves a title that has
    // none.
    const QString installed = platform::programDosDir() + QStringLiteral("\\Admin") + kWorkbook;
    if (!app::strHomePath.trimmed().isEmpty()) {
        const QString title = app::strHomePath + QStringLiteral("\\Admin") + kWorkbook;
        if (platform::dos::fileExists(title))
            return title;
    }
    return installed;
}

QString CopyTemplate(const QString& target)
{
    // The descriptions are those the original file copy gave for the
    // same conditions; a write that fails says what the system said.
    const QString source = platform::dos::hostPath(TemplateFile());
    QFile in(source);
    if (source.isEmpty() || !in.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("users", "File not found");
    if (noDiskIn(target))
        return QCoreApplication::translate("users", "Disk not ready");
    const QString host = platform::dos::hostPath(target);
    if (host.isEmpty())
        return QCoreApplication::translate("users", "Disk not ready");
    if (!QFileInfo(QFileInfo(host).absolutePath()).isDir())
        return QCoreApplication::translate("users", "Path not found");
    QString error;
    if (!platform::WriteWholeFile(host, in.readAll(), &error))
        return error;
    platform::trace(QStringLiteral("copy"), target);
    return QString();
}

QString SettingsWriteFailure()
{
    return QCoreApplication::translate("users",
                                       "Your profile couldn't be written to the file %1 (%2).")
        .arg(app::WindowsDirectory() + QStringLiteral("varnelle.ini"),
             platform::LastProfileWriteError());
}

bool SetUpDataFile(const QString& strName, int nMode, QString* failure)
{
    using namespace app;
    const QString section = strName.trimmed().toUpper();
    Hourglass hourglass;
    const auto write = [&](const char* key, const QString& value) {
        if (app::WriteSetting(section, QString::fromLatin1(key), value))
            return true;
        if (failure)
            *failure = SettingsWriteFailure();
        return false;
    };
    // The user's own folder is new: its workbook must be made there.
    const auto copyInto = [&](const QString& file) {
        const QString error = CopyTemplate(file);
        if (!error.isEmpty() && failure)
            *failure = QCoreApplication::translate(
                           "users", "The file %1 for your information couldn't be created (%2).")
                           .arg(file, error);
        return error.isEmpty();
    };
    switch (nMode) {
    case kSaveHardDisk: {
        const QString file = app::ReadSetting(section, QStringLiteral("Path")) + kWorkbook;
        if (!copyInto(file) || !write("File", file) || !write("Save", QStringLiteral("1")))
            return false;
        strDataFile = file;
        bSaveData = true;
        return true;
    }
    case kSaveFloppy: {
        // No disk, or one that cannot be written: the user is told why and
        // the sign-in goes on with the floppy as the place of the figures.
        // A file of the same name on the disk is never replaced.
        const QString file = FloppyFile(section);
        bool copied = false;
        if (platform::dos::fileExists(file)) {
            ShowMessage(QCoreApplication::translate(
                            "users", "The disk in drive A: already holds the file %1. Varnelle "
                                     "leaves it as it is and keeps your information in it.")
                            .arg(file),
                        64, kTitle);
        } else if (const QString error = CopyTemplate(file); !error.isEmpty()) {
            ShowMessage(error +
                            driveFolder(file, QT_TRANSLATE_NOOP("users", " in %1 (the folder %2)")),
                        64, kTitle);
        } else {
            copied = true;
        }
        if (!write("File", file) || !write("Save", QStringLiteral("1"))) {
            // The empty copy belongs to a profile that is not kept.
            if (copied)
                QFile::remove(platform::dos::hostPath(file));
            return false;
        }
        strDataFile = file;
        bSaveData = true;
        return true;
    }
    case kSaveNothing: {
        const QString file = app::ReadSetting(section, QStringLiteral("Path")) + kWorkbook;
        if (!write("File", file) || !copyInto(file) || !write("Save", QStringLiteral("0")) ||
            !write("File", file))
            return false;
        strDataFile = file;
        bSaveData = false;
        return true;
    }
    default:
        return true;
    }
}

QString GetDataFile()
{
    using namespace app;
    if (probe(strDataFile))
        return strDataFile;
    const int pointer = platform::screenMousePointer();
    platform::setScreenMousePointer(0);
    const int answer = AskMessage(
        QCoreApplication::translate("users", "The %1 file that contains your data couldn't be "
                                             "opened%2. Would you like Varnelle to supply you "
                                             "with an empty set of data?")
            .arg(strDataFile,
                 driveFolder(strDataFile, QT_TRANSLATE_NOOP("users", " from %1 (the folder %2)"))),
        4 + 64, kTitle);
    platform::setScreenMousePointer(pointer);
    if (answer == 6) {
        // A save must not replace, unasked, a workbook that turns up later
        // (a floppy put back in the drive).
        strMissingDataFile = strDataFile;
        return TemplateFile();
    }
    if (bPlaySounds)
        StopBackgroundSound();
    platform::EndProgram(0);
}

namespace {

[[noreturn]] void endAtOnce()
{
    if (app::bPlaySounds)
        app::StopBackgroundSound();
    platform::EndProgram(0);
}

// The user's own workbook did not read: the copy of the previous save, or
// an empty set, after the user heard why. True when ssObject holds the
// backup; false when the empty set is to be read.
bool OfferBackup(const QString& path, platform::Spreadsheet& ssObject)
{
    using namespace app;
    const QString host = platform::dos::hostPath(path);
    const QString why = QCoreApplication::translate(
                            "users", "The file %1 that contains your data couldn't be read: %2. "
                                     "Varnelle keeps it as it is.")
                            .arg(path, ssObject.lastFileError());
    const int pointer = platform::screenMousePointer();
    platform::setScreenMousePointer(0);
    QString emptySet = why + u' ' +
                       QCoreApplication::translate(
                           "users", "Would you like Varnelle to supply you with an empty set of "
                                    "data?");
    if (readsAsWorkbook(host + QStringLiteral(".bak"))) {
        if (AskMessage(why + u' ' +
                           QCoreApplication::translate(
                               "users", "Would you like to open the copy from your previous save?"),
                       4 + 64, kTitle) == 6) {
            platform::setScreenMousePointer(pointer);
            Hourglass hourglass;
            if (ssObject.read(host + QStringLiteral(".bak")) == 0)
                return true;
        }
        emptySet = QCoreApplication::translate(
            "users", "Would you like Varnelle to supply you with an empty set of data instead?");
    }
    const int answer = AskMessage(emptySet, 4 + 64, kTitle);
    platform::setScreenMousePointer(pointer);
    if (answer != 6)
        endAtOnce();
    return false;
}

} // namespace

void RelabelDataFile(platform::Spreadsheet& ssObject)
{
    // Every language's template tells labels from figures: a workbook last
    // saved in French holds French labels.
    std::vector<std::unique_ptr<platform::Spreadsheet>> templates;
    const auto load = [&templates](const QString& dosPath) -> const sheet::Workbook* {
        auto t = std::make_unique<platform::Spreadsheet>();
        if (!platform::dos::fileExists(dosPath) || t->read(platform::dos::hostPath(dosPath)) != 0)
            return nullptr;
        templates.push_back(std::move(t));
        return &templates.back()->workbook();
    };
    const sheet::Workbook* target = load(TemplateFile());
    if (!target)
        return;
    const QString title = app::strHomePath + QStringLiteral("\\Admin") + kWorkbook;
    for (const app::Language language : {app::Language::French}) {
        const sheet::Workbook* other = load(app::PathInLanguage(title, language));
        if (other && language == app::CurrentLanguage())
            target = other;
    }
    std::vector<const sheet::Workbook*> known;
    for (const auto& t : templates)
        known.push_back(&t->workbook());
    if (sheet::relabel(ssObject.workbook(), *target, known) > 0)
        calculator::listChosenGoals(ssObject.workbook());
}

void OpenDataFile(platform::Spreadsheet& ssObject)
{
    QString path = GetDataFile();
    int rc = 0;
    {
        Hourglass hourglass;
        rc = ssObject.read(platform::dos::hostPath(path));
    }
    if (rc == platform::Spreadsheet::kFileError && path == app::strDataFile) {
        if (OfferBackup(path, ssObject)) {
            RelabelDataFile(ssObject);
            return;
        }
        path = TemplateFile();
        Hourglass hourglass;
        rc = ssObject.read(platform::dos::hostPath(path));
    }
    if (rc == 0)
        RelabelDataFile(ssObject);
    if (rc == platform::Spreadsheet::kFileError) {
        platform::MsgBox(QCoreApplication::translate(
                             "users", "The required file %1 couldn't be opened. The application "
                                      "cannot run without this file and will now end.")
                             .arg(path),
                         64, kTitle);
        platform::EndProgram(1);
    }
}

int CurrentSaveMode()
{
    if (!app::bSaveData)
        return kSaveNothing;
    return app::strDataFile.startsWith(u'A') ? kSaveFloppy : kSaveHardDisk;
}

namespace {

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// The empty workbook every user starts from is nobody's to save into.
bool isTemplate(const QString& host)
{
    for (const QString& dos : {TemplateFile(), platform::programDosDir() + "\\Admin" + kWorkbook,
                               app::strHomePath + "\\Admin" + kWorkbook})
        if (const QString t = platform::dos::hostPath(dos); !t.isEmpty() && samePath(t, host))
            return true;
    return false;
}

// A free name beside file for figures that must not replace it:
// varnelle.vts gives varnelle.new.vts, then varnelle.new2.vts.
QString besideName(const QString& file)
{
    const bool vts = file.endsWith(QLatin1String(".vts"), Qt::CaseInsensitive);
    const QString stem = vts ? file.left(file.size() - 4) : file;
    for (int n = 1;; ++n) {
        const QString name = stem + QStringLiteral(".new") +
                             (n > 1 ? QString::number(n) : QString()) +
                             (vts ? file.right(4) : QString());
        if (!platform::dos::fileExists(name))
            return name;
    }
}

// Where this save writes file's figures (a DOS path): file, unless a
// workbook turned up there after the empty set was supplied and the user
// keeps it; then beside it, for the rest of the session.
QString SaveTarget(const QString& file)
{
    using namespace app;
    if (!strSaveBeside.isEmpty())
        return strSaveBeside;
    if (strMissingDataFile.isEmpty() || !samePath(strMissingDataFile, file) ||
        !platform::dos::fileExists(file))
        return file;
    const QString host = platform::dos::hostPath(file);
    const QString kept =
        file + (readsAsWorkbook(host) ? QStringLiteral(".bak") : QStringLiteral(".damaged"));
    const QString beside = besideName(file);
    const int pointer = platform::screenMousePointer();
    platform::setScreenMousePointer(0);
    const int answer = AskMessage(
        QCoreApplication::translate(
            "users", "The file %1 couldn't be opened at the start and is there now. Would you "
                     "like to save your information in its place? Yes keeps that file as %2; No "
                     "leaves it and saves yours as %3.")
            .arg(file, kept, beside),
        4 + 32, kTitle);
    platform::setScreenMousePointer(pointer);
    strMissingDataFile.clear();
    if (answer == 6)
        return file;
    strSaveBeside = beside;
    return beside;
}

// Writes the workbook to the DOS path file, keeping the file it replaces.
bool SaveWorkbook(const QString& file, platform::Spreadsheet& ssObject)
{
    const QString target = SaveTarget(file);
    Hourglass hourglass;
    const QString host = platform::dos::hostPath(target);
    if (host.isEmpty() || isTemplate(host) || !keepPrevious(host).isEmpty())
        return false;
    if (ssObject.write(host, platform::Spreadsheet::kWorkbookFile) != 0)
        return false;
    platform::trace(QStringLiteral("save"), target);
    return true;
}

} // namespace

bool SaveProfile(const QString& currentStoryboard, platform::Spreadsheet& ssObject)
{
    using namespace app;
    if (!WriteSetting(strUserName, QStringLiteral("Storyboard"), currentStoryboard)) {
        if (AskMessage(QCoreApplication::translate(
                           "users", "Your profile couldn't be updated. Proceed to exit Varnelle?"),
                       4 + 64, kTitle) == 7)
            return false;
    }
    if (!bSaveData)
        return true;
    const QString file = Setting("File");
    if (file.trimmed().isEmpty() || SaveWorkbook(file, ssObject))
        return true;
    return AskMessage(QCoreApplication::translate(
                          "users", "The file %1 containing your information couldn't be "
                                   "saved%2. Proceed to exit Varnelle?")
                          .arg(strDataFile,
                               driveFolder(strDataFile,
                                           QT_TRANSLATE_NOOP("users", " to %1 (the folder %2)"))),
                      4 + 64, kTitle) != 7;
}

bool ExitRule(const QString& currentStoryboard, platform::Spreadsheet& ssObject)
{
    if (app::AskMessage(
            QCoreApplication::translate("users", "Are you sure you want to exit Varnelle?"),
            4 + 256 + 32, kTitle) != 6)
        return false;
    if (app::bSaveData)
        return SaveProfile(currentStoryboard, ssObject);
    return true;
}

void ApplySaveMode(int nMode)
{
    using namespace app;
    switch (nMode) {
    case kSaveNothing:
        bSaveData = false;
        Write(strUserName, "Save", QStringLiteral("0"));
        break;
    case kSaveFloppy:
        bSaveData = true;
        // A user who keeps the figures on the floppy already keeps its file.
        if (!strDataFile.startsWith(QLatin1String("A:"), Qt::CaseInsensitive))
            strDataFile = FloppyFile(strUserName);
        Write(strUserName, "Save", QStringLiteral("1"));
        Write(strUserName, "File", strDataFile);
        break;
    case kSaveHardDisk:
        bSaveData = true;
        Write(strUserName, "Save", QStringLiteral("1"));
        strDataFile = Setting("Path") + kWorkbook;
        Write(strUserName, "File", strDataFile);
        break;
    default:
        break;
    }
}

void OptionsFlow(const OptionsHooks& hooks)
{
    using namespace app;
    if (hooks.pauseVideo)
        hooks.pauseVideo();
    if (bPlaySounds && hooks.buttonSound)
        hooks.buttonSound();
    frmSaveOpt& options = platform::Forms::get<frmSaveOpt>();
    const int before = CurrentSaveMode();
    options.setSaveMode(before);
    options.setShowTips(bShowTips);
    options.setPlaySounds(bPlaySounds);
    options.setLanguage(app::CurrentLanguage());
    options.Action = 0;
    options.onSaveNow = [save = hooks.saveProfile](int mode) {
        ApplySaveMode(mode);
        if (save)
            save();
    };
    options.Show(1);
    if (options.IsLoaded() && options.Action == 1) {
        if (options.SaveMode() != before)
            ApplySaveMode(options.SaveMode());
        bShowTips = options.ShowTips();
        Write(strUserName, "Tips", bShowTips ? QStringLiteral("1") : QStringLiteral("0"));
        if (options.PlaySounds()) {
            bPlaySounds = bWaveDevice;
            Write(strUserName, "Sound", QStringLiteral("1"));
        } else {
            // Stopped while sounds still count as on, so that the stop acts.
            StopBackgroundSound();
            bPlaySounds = false;
            Write(strUserName, "Sound", QStringLiteral("0"));
        }
        // The language is the user's own choice once made here; until then
        // the user's language follows the desktop's.
        if (const app::Language language = options.Language(); language != app::CurrentLanguage()) {
            Write(strUserName, "Language", app::LanguageCode(language));
            app::SetLanguage(language);
            if (hooks.languageChanged)
                hooks.languageChanged();
        }
    }
    if (hooks.resumeVideo)
        hooks.resumeVideo();
}

} // namespace users
