#include "app/interactive_start.h"

#include "app/common.h"
#include "app/globals.h"
#include "platform/forms.h"
#include "platform/trace.h"
#include "storyboard/frm_main.h"

namespace app {

void InteractiveStart()
{
    QString multiUser = ReadSetting(QStringLiteral("USERS"), QStringLiteral("MultiUser"));
    if (multiUser == u" ")
        multiUser = QStringLiteral("0");
    if (multiUser != u"1") {
        strUserName = QStringLiteral("ADMIN");
        strDataFile = ReadSetting(QStringLiteral("ADMIN"), QStringLiteral("File"));
        strStoryboard = ReadSetting(QStringLiteral("ADMIN"), QStringLiteral("Storyboard"));
        bPlaySounds = bWaveDevice;
        if (ReadSetting(QStringLiteral("ADMIN"), QStringLiteral("Tips")) == u"1")
            bShowTips = true;
        bNetwork = ReadSetting(QStringLiteral("USERS"), QStringLiteral("Network")) == u"1";
        bSaveData = false;
    }
    platform::trace(QStringLiteral("guide"),
                    multiUser == u"1" ? QStringLiteral("login") : strUserName);
    if (multiUser == u"1") {
        // The sign-in window is not part of this version yet: say so rather
        // than leave the user with nothing.
        ShowMessage(QStringLiteral("The interactive guide is not available in this version of "
                                   "Varnelle yet."),
                    64, QStringLiteral("Varnelle"));
        ExitProgram();
    }
    // Until the quick start window exists, the guide opens straight at the
    // profile's resume point, with the title's empty workbook when the
    // profile names none.
    if (strStoryboard.trimmed().isEmpty())
        strStoryboard = QStringLiteral("m0_sb000");
    if (strDataFile.trimmed().isEmpty())
        strDataFile = strHomePath + QStringLiteral("\\Admin\\varnelle.vts");
    platform::Forms::get<frmMain>().Show();
}

} // namespace app
