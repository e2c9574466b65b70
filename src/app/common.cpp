#include "app/common.h"

#include "app/globals.h"
#include "app/language.h"
#include "controls/frm_gr_msg_box.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/trace.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <cstring>

namespace app {

namespace {
// The open-file record every existence probe shares; only written.
platform::OFSTRUCT g_ofs;
} // namespace

void resetGlobals()
{
    strHomePath.clear();
    bNetwork = bPrintAllowed = bWaveDevice = false;
    strUserName.clear();
    strDataFile.clear();
    strStoryboard.clear();
    strBookmark.clear();
    strMissingDataFile.clear();
    strSaveBeside.clear();
    bPlaySounds = bShowTips = bSaveData = bSoundLooping = bSoundSuspended = false;
    langCommandLine.reset();
    SetLanguage(Language::English);
}

platform::OFSTRUCT& sharedOfs()
{
    return g_ofs;
}

QString WindowsDirectory()
{
    QString dir = platform::GetWindowsDirectory().left(145);
    if (!dir.isEmpty() && !dir.endsWith(u'\\'))
        dir += u'\\';
    return dir;
}

QString ReadSetting(const QString& section, const QString& key)
{
    const QString file = WindowsDirectory() + QStringLiteral("varnelle.ini");
    // The probe's outcome changes nothing: a missing file reads as defaults.
    const int h = platform::OpenFile(file, g_ofs, platform::OF_READ);
    if (h != platform::HFILE_ERROR)
        platform::_lclose(h);
    QString value;
    const int n =
        platform::GetPrivateProfileString(section, key, QStringLiteral(" "), value, 4096, file);
    return value.left(n);
}

bool WriteSetting(const QString& section, const QString& key, const QString& value)
{
    // The value stays out of the trace: it can be a user's path or history.
    platform::trace(QStringLiteral("setting"), section + u' ' + key);
    return platform::WritePrivateProfileString(section, key, value,
                                               QStringLiteral("varnelle.INI")) != 0;
}

void CentreWindow(platform::Form& form)
{
    form.Move((platform::ScreenWidth() - form.Width()) / 2,
              (platform::ScreenHeight() - form.Height()) / 2);
}

void MakeTopmost(QWidget& window)
{
    platform::SetWindowPos(window, platform::HWND_TOPMOST, 0, 0, 0, 0,
                           platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

int AskMessage(const QString& prompt, int style, const QString& title)
{
    frmGrMsgBox& box = platform::Forms::get<frmGrMsgBox>();
    // A message asked for while another waits for its answer (a handler
    // that ran inside the box's wait) shows over it and gets its own answer.
    if (box.isVisible() && box.IsModal())
        return box.AskOver(prompt, style, title);
    box.setMsgText(prompt);
    box.setMsgStyle(QString::number(style));
    box.setMsgTitle(title);
    box.Show(1);
    return box.BtnReturn;
}

void ShowMessage(const QString& prompt, int style, const QString& title)
{
    AskMessage(prompt, style, title);
}

void ExitProgram(int exitStatus)
{
    static const char* const order[] = {
        "frmMVSearch", "frmSaveOpt",    "frmResources", "frmGrMsgBox",      "frmTip",
        "frmExample",  "frmCredits",    "frmFirstSave", "frmIntroduction",  "frmLicense",
        "frmLogin",    "frmQuickStart", "frmSplash",    "frmSelectPrinter", "frmMain"};
    const std::vector<platform::Form*> loaded = platform::Forms::loaded();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        platform::Form* form = *it;
        // An unload handler may have unloaded other windows meanwhile.
        const auto now = platform::Forms::loaded();
        if (std::find(now.begin(), now.end(), form) == now.end())
            continue;
        for (const char* name : order)
            if (form->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                platform::Forms::Unload(*form);
                break;
            }
    }
    if (bNetwork)
        platform::WNetCancelConnection(strHomePath, true);
    platform::EndProgram(exitStatus);
}

QString RemoveCharacter(const QString& text, const QString& ch)
{
    if (ch.isEmpty())
        return text.trimmed();
    QString out;
    for (const QString& piece : text.split(ch, Qt::KeepEmptyParts, Qt::CaseSensitive)) {
        // Only blanks are trimmed, as the original trim did.
        qsizetype a = 0, b = piece.size();
        while (a < b && piece[a] == u' ')
            ++a;
        while (b > a && piece[b - 1] == u' ')
            --b;
        out += piece.mid(a, b - a);
    }
    return out;
}

namespace {

// Where each character of text ends, as a reader counts characters.
std::vector<qsizetype> characterEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.push_back(finder.position());
    return ends;
}

} // namespace

QString LeftCharacters(const QString& text, int n)
{
    const std::vector<qsizetype> ends = characterEnds(text);
    if (n <= 0)
        return QString();
    if (size_t(n) >= ends.size())
        return text;
    return text.left(ends[size_t(n) - 1]);
}

QString UniqueDirectory(QString& dir, const std::function<bool(const QString&)>& alsoTaken)
{
    const auto taken = [&](const QString& path) {
        return platform::dos::directoryExists(path) || (alsoTaken && alsoTaken(path));
    };
    if (!taken(dir))
        return dir;
    const QString given = dir;
    // The counter replaces whole characters of the last name part, never
    // half of one and never the folder above.
    const qsizetype nameStart = given.lastIndexOf(u'\\') + 1;
    const QString name = given.mid(nameStart);
    const std::vector<qsizetype> ends = characterEnds(name);
    for (int i = 1; i < 10000; ++i) {
        const int k = i < 10 ? 1 : i < 100 ? 2 : i < 1000 ? 3 : 4;
        const qsizetype kept = size_t(k) < ends.size() ? ends[ends.size() - size_t(k) - 1] : 0;
        const QString candidate = given.left(nameStart + kept) + QString::number(i);
        if (!taken(candidate)) {
            dir = candidate;
            return candidate;
        }
    }
    platform::MsgBox(QCoreApplication::translate(
                         "common", "A serious error has occured. Varnelle will terminate."),
                     0 + 16, QStringLiteral("Varnelle"));
    ExitProgram(kExitFatal);
}

QString PointerToString(const char* pointer)
{
    if (!pointer)
        return QString();
    // The display control hands its texts over as UTF-8.
    return QString::fromUtf8(pointer, qsizetype(std::strlen(pointer)));
}

int16_t HighWord(int32_t v)
{
    return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16);
}

int16_t LowWord(int32_t v)
{
    return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF);
}

} // namespace app
