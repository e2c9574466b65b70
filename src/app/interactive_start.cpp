#include "app/interactive_start.h"

#include "app/common.h"
#include "app/globals.h"
#include "platform/trace.h"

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
    // The sign-in window and the quick start window are not part of this
    // version yet: say so rather than leave the user with nothing.
    ShowMessage(
        QStringLiteral("The interactive guide is not available in this version of Varnelle yet."),
        64, QStringLiteral("Varnelle"));
    ExitProgram();
}

} // namespace app
