// Every dialog of the sign-in and the options as a user sees it: no label
// cut at its edge, nothing outside the window, no label over another control.
#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/frm_quick_start.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/frm_save_opt.h"
#include "users/users_fixture.h"

namespace {

struct DialogLayoutTest : UsersTest
{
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

TEST_F(DialogLayoutTest, SignInAndOptionWindowsShowEveryTextWhole)
{
    check(platform::Forms::get<frmLogin>());
    frmLicense& lic = platform::Forms::get<frmLicense>();
    lic.setTextFile("D:\\program\\varnelle.lic");
    check(lic);
    check(platform::Forms::get<frmFirstSave>());
    check(platform::Forms::get<frmSaveOpt>());
}

TEST_F(DialogLayoutTest, StartWindowsKeepTheirButtonsInside)
{
    check(platform::Forms::get<frmQuickStart>());
    check(platform::Forms::get<frmIntroduction>());
    check(platform::Forms::get<frmCredits>());
}
