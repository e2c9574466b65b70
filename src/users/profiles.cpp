#include "users/profiles.h"

#include "app/common.h"
#include "app/globals.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "users/data_file.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"

#include <QDir>

namespace users {

namespace {

const QString kTitle = QStringLiteral("Varnelle");

QString Setting(const QString& section, const char* key)
{
    return app::ReadSetting(section, QString::fromLatin1(key));
}

void Write(const QString& section, const char* key, const QString& value)
{
    app::WriteSetting(section, QString::fromLatin1(key), value);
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
}

void LoadNewUser(const QString& strName)
{
    using namespace app;
    frmLicense& license = platform::Forms::get<frmLicense>();
    license.setTextFile(strHomePath + QStringLiteral("\\Program\\varnelle.lic"));
    license.Show(1);
    if (!license.Agree())
        platform::EndProgram(0);
    const QString users = QStringLiteral("USERS");
    Write(users, "Names", Setting(users, "Names") + strName.trimmed().toUpper() + u';');
    platform::Forms::Unload(license);

    frmFirstSave& firstSave = platform::Forms::get<frmFirstSave>();
    firstSave.Show(1);
    // The window may have been closed from its control box: it is then
    // unloaded already and counts as cancelled.
    if (firstSave.IsLoaded() && firstSave.Action == 1) {
        const int mode = firstSave.SaveMode();
        CreateProfile(strName);
        SetUpDataFile(strName, mode);
        platform::Forms::Unload(firstSave);
        return;
    }
    platform::Forms::Unload(firstSave);
    ExitProgram();
}

void LoadReturningUser(const QString& strName)
{
    using namespace app;
    strUserName = strName.trimmed().toUpper();
    strDataFile = Setting(strUserName, "File");
    if (strDataFile.isEmpty()) {
        platform::MsgBox(QStringLiteral("An unrecoverable error occurred while retrieving your "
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
    return cleaned.left(8);
}

bool CreateProfile(const QString& strName)
{
    using namespace app;
    // The program folder is made by the install step; make it here too so
    // that a first user of a fresh folder does not end without one.
    QDir().mkpath(platform::programHostDir());
    QString folder = platform::programDosDir() + u'\\' + FolderName(strName);
    folder = UniqueDirectory(folder);
    platform::setScreenMousePointer(11);
    if (!QFileInfo::exists(platform::dos::hostPath(folder)))
        platform::dos::MkDir(folder);
    const QString section = strName.trimmed().toUpper();
    Write(section, "Path", folder);
    Write(section, "Storyboard", QStringLiteral("m0_sb000"));
    Write(section, "Sound", QStringLiteral("1"));
    Write(section, "Tips", QStringLiteral("1"));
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
        return QStringLiteral("Your name holds a character that Varnelle cannot keep. "
                              "Please type it again.");
    for (char32_t c : name.toUcs4())
        if (IsLineBreakOrControl(c))
            return QStringLiteral("A name cannot hold line breaks, tabs or other control "
                                  "characters. Please type your name again without them.");
    for (const QChar c : {u'[', u']', u';'})
        if (name.contains(c))
            return QStringLiteral("Varnelle keeps your name in its list of users, where the "
                                  "characters [ ] and ; have a meaning of their own. Please "
                                  "type your name without them.");
    if (name.size() > kMaxNameLength)
        return QStringLiteral("Please use a shorter name: Varnelle keeps names of up to %1 "
                              "characters.")
            .arg(kMaxNameLength);
    if (FolderName(name).isEmpty())
        return QStringLiteral("Varnelle makes a folder for your figures from your name, and "
                              "this name has nothing to make it from. Please use a name with "
                              "letters or digits.");
    const QString upper = name.toUpper();
    for (const char* reserved : {"USERS", "PATH", "ADMIN"})
        if (upper == QLatin1String(reserved))
            return QStringLiteral("The name %1 is kept for Varnelle's own settings. Please "
                                  "use another name.")
                .arg(name);
    // A read of the list returns at most 4095 characters: a longer list
    // would lose its last names.
    if (names.size() + upper.size() + 1 > 4095)
        return QStringLiteral("Varnelle's list of users is full, so no new user can be "
                              "added. Please choose your name from the list, or ask the "
                              "person who looks after Varnelle to make room.");
    return QString();
}

} // namespace users
