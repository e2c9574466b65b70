#include "users/profiles.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/language.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "users/data_file.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace users {

namespace {

const QString kTitle = QStringLiteral("Varnelle");

QString Setting(const QString& section, const char* key)
{
    return app::ReadSetting(section, QString::fromLatin1(key));
}

// The folders that belong to someone already, upper case: the folder of
// every listed user's profile and workbook, and ADMIN's.
QStringList OwnedFolders()
{
    QStringList owners = Setting(QStringLiteral("USERS"), "Names").split(u';');
    owners << QStringLiteral("ADMIN");
    QStringList folders;
    for (const QString& owner : owners) {
        const QString section = owner.trimmed();
        if (section.isEmpty())
            continue;
        folders << Setting(section, "Path").trimmed().toUpper();
        const QString file = Setting(section, "File").trimmed();
        folders << file.left(std::max<qsizetype>(0, file.lastIndexOf(u'\\'))).toUpper();
    }
    folders.removeAll(QString());
    return folders;
}

// Whether a new user's folder would take a place that is not free although
// nothing of its name may exist: the empty workbook's folder, a folder that
// stands for a drive (the floppy's), or another user's folder.
bool FolderTaken(const QString& dosFolder, const QStringList& owned)
{
    const QString name = dosFolder.mid(dosFolder.lastIndexOf(u'\\') + 1);
    if (name.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0)
        return true;
    if (owned.contains(dosFolder.toUpper()))
        return true;
    const QString host = QDir::cleanPath(platform::dos::hostPath(dosFolder));
    if (QFileInfo::exists(host))
        return true;
    for (const QString& mapped : platform::dos::mappedFolders())
        if (mapped.compare(host, Qt::CaseInsensitive) == 0 ||
            mapped.startsWith(host + u'/', Qt::CaseInsensitive))
            return true;
    return false;
}

// The single-user profile.
void SignInAdmin()
{
    using namespace app;
    const QString admin = QStringLiteral("ADMIN");
    strUserName = admin;
    strDataFile = Setting(admin, "File");
    strStoryboard = Setting(admin, "Storyboard");
    bPlaySounds = bWaveDevice;
    if (Setting(admin, "Tips") == u"1")
        bShowTips = true;
    bNetwork = Setting(QStringLiteral("USERS"), "Network") == u"1";
    bSaveData = false;
    SetLanguage(ChosenLanguage(Setting(admin, "Language")));
}

// A sign-in whose profile or workbook could not be written: the user hears
// what failed and where, and goes on only knowing that nothing is kept.
void GoOnWithoutSaving(const QString& strName, const QString& failure)
{
    using namespace app;
    const int answer =
        AskMessage(failure + u' ' +
                       QCoreApplication::translate(
                           "users", "Varnelle hasn't added you to its list of users and won't "
                                    "keep the information you enter. Would you like to use "
                                    "Varnelle without saving it?"),
                   4 + 64, kTitle);
    if (answer != 6)
        ExitProgram();
    strUserName = strName.trimmed().toUpper();
    strStoryboard = QStringLiteral("m0_sb000");
    bPlaySounds = bWaveDevice;
    bShowTips = true;
    bSaveData = false;
    strDataFile = TemplateFile();
}

void LoadNewUser(const QString& strName)
{
    using namespace app;
    frmLicense& license = platform::Forms::get<frmLicense>();
    license.setTextFile(LocalizedPath(strHomePath + QStringLiteral("\\Program\\varnelle.lic")));
    license.Show(1);
    if (!license.Agree())
        platform::EndProgram(0);
    platform::Forms::Unload(license);

    frmFirstSave& firstSave = platform::Forms::get<frmFirstSave>();
    firstSave.Show(1);
    // The window may have been closed from its control box: it is then
    // unloaded already and counts as cancelled. Nothing is written then,
    // so the name is free again at the next start.
    if (!firstSave.IsLoaded() || firstSave.Action != 1) {
        platform::Forms::Unload(firstSave);
        ExitProgram();
    }
    const int mode = firstSave.SaveMode();
    QString failure;
    bool kept = CreateProfile(strName, &failure) && SetUpDataFile(strName, mode, &failure);
    // The name joins the list last, once its profile and workbook are in
    // place: a list entry always has a whole profile behind it.
    const QString users = QStringLiteral("USERS");
    if (kept && !app::WriteSetting(users, QStringLiteral("Names"),
                                   Setting(users, "Names") + strName.trimmed().toUpper() + u';')) {
        failure = SettingsWriteFailure();
        kept = false;
    }
    platform::Forms::Unload(firstSave);
    if (!kept) {
        // The folder made for the profile goes again, with the empty
        // workbook put into it.
        const QString folder = Setting(strName.trimmed().toUpper(), "Path").trimmed();
        if (!folder.isEmpty()) {
            const QString host = platform::dos::hostPath(folder);
            QFile::remove(host + QStringLiteral("/varnelle.vts"));
            QDir().rmdir(host);
        }
        GoOnWithoutSaving(strName, failure);
    }
}

void LoadReturningUser(const QString& strName)
{
    using namespace app;
    strUserName = strName.trimmed().toUpper();
    strDataFile = Setting(strUserName, "File");
    if (strDataFile.isEmpty()) {
        platform::MsgBox(QCoreApplication::translate(
                             "users", "An unrecoverable error occurred while retrieving your "
                                      "profile. Varnelle cannot proceeed. Please restart "
                                      "Varnelle and login as a new user. Thank You."),
                         64, kTitle);
        ExitProgram();
    }
    strStoryboard = Setting(strUserName, "Storyboard");
    bSaveData = Setting(strUserName, "Save") == u"1";
    if (Setting(strUserName, "Tips") == u"1")
        bShowTips = true;
    if (Setting(strUserName, "Sound") == u"1")
        bPlaySounds = bWaveDevice;
    bNetwork = Setting(QStringLiteral("USERS"), "Network") == u"1";
    SetLanguage(ChosenLanguage(Setting(strUserName, "Language")));
}

// Marks that turn the direction of the text, so that a name would read
// otherwise than it is stored.
bool IsDirectionControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Characters that draw nothing on their own: blanks of every width,
// invisible format marks, accents without a letter, and the fillers that
// some scripts count as letters.
bool IsInvisible(char32_t c)
{
    switch (c) {
    case 0x115F:
    case 0x1160:
    case 0x180E:
    case 0x2800:
    case 0x3164:
    case 0xFFA0:
        return true;
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isSpace(c);
    }
}

bool IsLineBreakOrControl(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

} // namespace

void SignIn()
{
    QString multiUser = Setting(QStringLiteral("USERS"), "MultiUser");
    if (multiUser == u" ")
        multiUser = QStringLiteral("0");
    if (multiUser != u"1") {
        SignInAdmin();
        return;
    }
    frmLogin& login = platform::Forms::get<frmLogin>();
    login.setUserList(Setting(QStringLiteral("USERS"), "Names"));
    login.Show(1);
    if (!login.IsLoaded() || login.Action != 1)
        app::ExitProgram();
    LoadProfile(login.getUserName(), login.NewUser());
    platform::Forms::Unload(login);
}

void LoadProfile(const QString& strName, bool bNewUser)
{
    if (bNewUser)
        LoadNewUser(strName);
    else
        LoadReturningUser(strName);
}

QString FolderName(const QString& strName)
{
    QString cleaned = strName;
    for (const char* ch : {";", ":", ".", " ", "\\", "/"})
        cleaned = app::RemoveCharacter(cleaned, QString::fromLatin1(ch));
    return app::LeftCharacters(cleaned, 8);
}

bool CreateProfile(const QString& strName, QString* failure)
{
    using namespace app;
    // The program folder is made by the install step; make it here too so
    // that a first user of a fresh folder does not end without one.
    QDir().mkpath(platform::programHostDir());
    const QStringList owned = OwnedFolders();
    QString folder = platform::programDosDir() + u'\\' + FolderName(strName);
    folder = UniqueDirectory(folder, [&owned](const QString& f) { return FolderTaken(f, owned); });
    platform::setScreenMousePointer(11);
    const auto failed = [&](const QString& why) {
        platform::setScreenMousePointer(0);
        if (failure)
            *failure = why;
        return false;
    };
    if (!QFileInfo::exists(platform::dos::hostPath(folder)) && !platform::dos::MkDir(folder))
        return failed(QCoreApplication::translate(
                          "users", "The folder %1 for your information couldn't be created.")
                          .arg(folder));
    const QString section = strName.trimmed().toUpper();
    const std::pair<const char*, QString> keys[] = {{"Path", folder},
                                                    {"Storyboard", QStringLiteral("m0_sb000")},
                                                    {"Sound", QStringLiteral("1")},
                                                    {"Tips", QStringLiteral("1")}};
    for (const auto& [key, value] : keys)
        if (!app::WriteSetting(section, QString::fromLatin1(key), value)) {
            // The folder is new and empty: it goes again with the profile.
            QDir().rmdir(platform::dos::hostPath(folder));
            return failed(SettingsWriteFailure());
        }
    strUserName = section;
    strStoryboard = QStringLiteral("m0_sb000");
    bPlaySounds = bWaveDevice;
    bShowTips = true;
    platform::setScreenMousePointer(0);
    return true;
}

QString NameProblem(const QString& strName, const QString& names)
{
    const QString name = strName.trimmed();
    if (!name.isValidUtf16())
        return QCoreApplication::translate("users",
                                           "Your name holds a character that Varnelle cannot keep. "
                                           "Please type it again.");
    for (char32_t c : name.toUcs4())
        if (IsLineBreakOrControl(c))
            return QCoreApplication::translate(
                "users", "A name cannot hold line breaks, tabs or other control "
                         "characters. Please type your name again without them.");
    const QList<uint> characters = name.toUcs4();
    if (std::any_of(characters.begin(), characters.end(), IsDirectionControl))
        return QCoreApplication::translate(
            "users", "A name cannot hold marks that change the direction of the text, "
                     "as they make it read otherwise than it is kept. Please type your "
                     "name again without them.");
    if (std::all_of(characters.begin(), characters.end(), IsInvisible))
        return QCoreApplication::translate(
            "users", "This name has no letter, digit or other character that can be "
                     "seen. Please type a name that others can read in the list of "
                     "users.");
    for (const QChar c : {u'[', u']', u';'})
        if (name.contains(c))
            return QCoreApplication::translate(
                "users", "Varnelle keeps your name in its list of users, where the "
                         "characters [ ] and ; have a meaning of their own. Please "
                         "type your name without them.");
    if (name.size() > kMaxNameLength)
        return QCoreApplication::translate(
                   "users", "Please use a shorter name: Varnelle keeps names of up to %1 "
                            "characters.")
            .arg(kMaxNameLength);
    if (FolderName(name).isEmpty())
        return QCoreApplication::translate(
            "users", "Varnelle makes a folder for your figures from your name, and "
                     "this name has nothing to make it from. Please use a name with "
                     "letters or digits.");
    const QString upper = name.toUpper();
    for (const char* reserved : {"USERS", "PATH", "ADMIN"})
        if (upper == QLatin1String(reserved))
            return QCoreApplication::translate(
                       "users", "The name %1 is kept for Varnelle's own settings. Please "
                                "use another name.")
                .arg(name);
    // A read of the list returns at most 4095 characters: a longer list
    // would lose its last names.
    if (names.size() + upper.size() + 1 > 4095)
        return QCoreApplication::translate(
            "users", "Varnelle's list of users is full, so no new user can be "
                     "added. Please choose your name from the list, or ask the "
                     "person who looks after Varnelle to make room.");
    return QString();
}

} // namespace users
