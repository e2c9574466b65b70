// Every dialog of the sign-in and the options as a user sees it, in each
// language: no label cut at its edge, nothing outside the window, no label
// over another control, and every picture button's word readable on its
// face.
#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/frm_quick_start.h"
#include "app/language.h"
#include "controls/frm_gr_msg_box.h"
#include "media/frm_print_msg.h"
#include "media/frm_select_printer.h"
#include "topics/frm_mv_search.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/frm_save_opt.h"
#include "users/users_fixture.h"

#include <QAccessible>

namespace {

// The smallest type a button's word may be drawn in and still be read.
constexpr int kSmallestFacePixels = 9;

struct DialogLayoutTest : UsersTest, ::testing::WithParamInterface<app::Language>
{
    void SetUp() override
    {
        UsersTest::SetUp();
        app::SetLanguage(GetParam());
    }
    // A picture button's word, bold as the faces draw it, at the smallest
    // readable size, fits the face with a margin on either side.
    static void checkFace(QWidget& button)
    {
        QFont f(QStringLiteral("Verdana"));
        f.setBold(true);
        f.setPixelSize(kSmallestFacePixels);
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(button.accessibleName()), button.width() - 12)
            << button.accessibleName().toStdString() << " on a face " << button.width()
            << " pixels wide";
    }
    static void check(platform::Form& f)
    {
        SCOPED_TRACE(f.Name().toStdString());
        f.Show();
        const QRect client = f.rect();
        QList<QWidget*> controls;
        for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&f) && !qobject_cast<platform::MciControl*>(w))
                controls << w;
        for (QWidget* w : controls) {
            const QString what =
                w->metaObject()->className() + QStringLiteral(" ") + w->accessibleName();
            EXPECT_TRUE(client.contains(w->geometry())) << what.toStdString();
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (qobject_cast<platform::PictureBox*>(w) && a && a->role() == QAccessible::Button)
                checkFace(*w);
            auto* label = qobject_cast<platform::Label*>(w);
            if (!label || label->text().isEmpty())
                continue;
            const QString text = label->text();
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << text.toStdString();
            } else {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width())
                    << text.toStdString();
                EXPECT_GE(label->height(), label->fontMetrics().height() - 2) << text.toStdString();
            }
            for (QWidget* other : controls) {
                if (other == w)
                    continue;
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << text.toStdString() << " / " << other->metaObject()->className() << " "
                    << other->accessibleName().toStdString();
            }
        }
    }
};

} // namespace

static std::string languageName(const ::testing::TestParamInfo<app::Language>& language)
{
    return app::LanguageCode(language.param).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest,
                         ::testing::Values(app::Language::English, app::Language::French),
                         languageName);

TEST_P(DialogLayoutTest, SignInAndOptionWindowsShowEveryTextWhole)
{
    check(platform::Forms::get<frmLogin>());
    frmLicense& lic = platform::Forms::get<frmLicense>();
    lic.setTextFile("D:\\program\\varnelle.lic");
    check(lic);
    check(platform::Forms::get<frmFirstSave>());
    check(platform::Forms::get<frmSaveOpt>());
}

TEST_P(DialogLayoutTest, StartWindowsKeepTheirButtonsInside)
{
    check(platform::Forms::get<frmQuickStart>());
    check(platform::Forms::get<frmIntroduction>());
    check(platform::Forms::get<frmCredits>());
}

TEST_P(DialogLayoutTest, SearchPrintingAndMessageWindowsShowEveryTextWhole)
{
    check(platform::Forms::get<frmMVSearch>());
    check(platform::Forms::get<frmSelectPrinter>());
    check(platform::Forms::get<frmPrintMsg>());
    frmGrMsgBox& box = platform::Forms::get<frmGrMsgBox>();
    box.setMsgText(QCoreApplication::translate("users", "Are you sure you want to exit Varnelle?"));
    check(box);
}
