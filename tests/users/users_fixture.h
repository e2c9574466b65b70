// A machine for the sign-in and saving tests: a title on the CD drive D:
// with its terms of use, a floppy drive A: (its folder present or not), the
// program folder with the empty workbook, and helpers that read the
// settings file as the program does.
#pragma once

#include "app/common.h"
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "fixtures/window_script.h"
#include "platform/dos.h"
#include "platform/spreadsheet.h"

#include <QDir>

struct UsersTest : ProgramTest
{
    WindowScript script;
    QString home, floppy;
    QByteArray templateBytes;

    void SetUp() override
    {
        ProgramTest::SetUp();
        home = folder("cd");
        floppy = root.filePath("floppy");
        QDir().mkpath(floppy);
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\nA=removable," +
                          floppy.toUtf8() + "\n");
        writeFile(home + "/program/varnelle.lic", "TERMS\n\nUse it well.\n");
        writeFile(home + "/program/varnelle.exe", "");
        // The empty workbook: one sheet with a label and an empty cell.
        platform::Spreadsheet ss;
        ss.setText(1, 1, "Goal");
        QDir().mkpath(program + "/Admin");
        ASSERT_EQ(ss.write(program + "/Admin/varnelle.vts"), 0);
        templateBytes = readFile(program + "/Admin/varnelle.vts");
        app::strHomePath = "D:";
        app::bWaveDevice = true;
    }

    static QString setting(const char* section, const char* key)
    {
        return app::ReadSetting(QString::fromUtf8(section), QString::fromLatin1(key));
    }
    static QString setting(const QString& section, const char* key)
    {
        return app::ReadSetting(section, QString::fromLatin1(key));
    }
    static QString iniPath() { return platform::dos::hostPath("C:\\WINDOWS\\varnelle.ini"); }
    QByteArray ini() const { return readFile(iniPath()); }
    void writeIni(const QByteArray& text) { writeFile(windows + "/varnelle.ini", text); }
    // The host folder of the program folder's child (as the drive table maps it).
    QString programChild(const QString& name) const { return program + u'/' + name; }

    // Runs fn, which ends the program; true when it did.
    template <typename F> bool ends(F fn)
    {
        try {
            fn();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};
