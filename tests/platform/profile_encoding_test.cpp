#include "fixtures/temp_system.h"
#include "platform/profile.h"

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

namespace {

struct ProfileEncodingTest : TempSystem
{
    QString ini() const { return windows + QStringLiteral("/test.ini"); }
    QString read(const QString& section, const QString& key)
    {
        QString out;
        GetPrivateProfileString(section, key, QStringLiteral(" "), out, 4096,
                                QStringLiteral("test.ini"));
        return out;
    }
    bool write(const QString& section, const QString& key, const QString& value)
    {
        return WritePrivateProfileString(section, key, value, QStringLiteral("test.ini")) != 0;
    }
};

} // namespace

TEST_F(ProfileEncodingTest, SingleByteFilesStaySoWhileTheyCan)
{
    // A file of the original system: "é" is one byte.
    writeFile(ini(), "[CAF\xc9]\nName=Ren\xe9\n");
    EXPECT_EQ(read(QString::fromUtf8("café"), "Name"), QString::fromUtf8("René"));
    ASSERT_TRUE(write("OTHER", "Key", QString::fromUtf8("Zoë")));
    EXPECT_EQ(readFile(ini()), "[CAF\xc9]\nName=Ren\xe9\n\n[OTHER]\nKey=Zo\xeb\n");
}

TEST_F(ProfileEncodingTest, NamesInOtherScriptsTurnTheFileIntoUtf8AndReadBack)
{
    writeFile(ini(), "[CAF\xc9]\nName=Ren\xe9\n");
    ASSERT_TRUE(
        write(QString::fromUtf8("МАРИЯ"), "Path", QString::fromUtf8("C:\\VARNELLE\\Мария")));
    ASSERT_TRUE(write(QString::fromUtf8("李明"), "Tips", "1"));
    const QByteArray bytes = readFile(ini());
    EXPECT_TRUE(bytes.startsWith("[CAF\xc3\x89]\nName=Ren\xc3\xa9\n")) << bytes.toStdString();
    // Sections match without regard to case in every script.
    EXPECT_EQ(read(QString::fromUtf8("мария"), "Path"), QString::fromUtf8("C:\\VARNELLE\\Мария"));
    EXPECT_EQ(read(QString::fromUtf8("李明"), "Tips"), "1");
    EXPECT_EQ(read(QString::fromUtf8("Café"), "Name"), QString::fromUtf8("René"));
    // A further write keeps the file UTF-8, plain ASCII values too.
    ASSERT_TRUE(write("CAFÉ", "Name", "Rene"));
    EXPECT_EQ(read(QString::fromUtf8("МАРИЯ"), "Path"), QString::fromUtf8("C:\\VARNELLE\\Мария"));
}
