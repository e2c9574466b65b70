// The sign-in and options windows from the keyboard: Tab goes through
// every control a mouse can use in the windows' own order, each showing
// the focus mark, and Enter on a focused button presses that button, not
// the window's default.
#include "platform/focus_mark.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/frm_save_opt.h"
#include "users_fixture.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace {

struct DialogKeyboard : UsersTest
{
    // Shows a window (not modally) with the keyboard in it.
    static void showActive(platform::Form& f)
    {
        f.Show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    // The controls Tab reaches from where the keyboard starts, each named
    // as a screen reader names it, and whether each showed the mark.
    static QStringList tabRound(int presses)
    {
        QStringList names;
        platform::setFocusMarksShown(true);
        for (int i = 0; i < presses; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                return names << QStringLiteral("(nothing)");
            const bool marked = platform::focusMarkTarget() != nullptr;
            names << f->accessibleName() + (marked ? QString() : QStringLiteral(" (no mark)"));
            QTest::keyClick(f, Qt::Key_Tab);
        }
        return names;
    }
};

} // namespace

TEST_F(DialogKeyboard, TabGoesThroughEachWindowInItsOrder)
{
    const struct
    {
        const char* window;
        std::function<platform::Form&()> open;
        QStringList order;
    } cases[] = {
        {"login, returning users",
         [] {
             frmLogin& l = platform::Forms::get<frmLogin>();
             l.setUserList(QStringLiteral("ANNA;BOB;"));
             return std::ref(static_cast<platform::Form&>(l));
         },
         // The name list, the two choices (new user first), then Cancel:
         // the name field and OK wait for a choice.
         {"Please select your name:", "I'm a new user:", "I have used Varnelle before:", "Cancel",
          "Please select your name:"}},
        {"terms",
         [] { return std::ref(static_cast<platform::Form&>(platform::Forms::get<frmLicense>())); },
         {"Varnelle License Agreement", "I Agree.", "I Don't Agree.", "OK",
          "Varnelle License Agreement"}},
        {"first save",
         [] {
             return std::ref(static_cast<platform::Form&>(platform::Forms::get<frmFirstSave>()));
         },
         {"Don't save my information.", "Save to hard drive.", "Save to floppy drive (A:)", "OK",
          "Cancel", "Don't save my information."}},
        {"options",
         [] { return std::ref(static_cast<platform::Form&>(platform::Forms::get<frmSaveOpt>())); },
         {"Save to hard drive.", "Save to floppy drive (A:)", "Don't save my information.",
          "Save Now", "Show", "Hide", "Play", "Don't Play", "English", "Fran\u00e7ais", "OK",
          "Cancel", "Save to hard drive."}},
    };
    for (const auto& c : cases) {
        platform::Form& f = c.open();
        showActive(f);
        if (!QApplication::focusWidget())
            QTest::keyClick(&f, Qt::Key_Tab);
        EXPECT_EQ(tabRound(int(c.order.size())), c.order) << c.window;
        platform::Forms::Unload(f);
    }
}

TEST_F(DialogKeyboard, EnterOnAFocusedButtonPressesThatButton)
{
    // In the options Enter is OK, unless the keyboard is on Cancel.
    frmSaveOpt& options = platform::Forms::get<frmSaveOpt>();
    showActive(options);
    options.picButton[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(options.picButton[1], Qt::Key_Return);
    EXPECT_EQ(options.Action, 2);
    EXPECT_FALSE(options.isVisible());
    showActive(options);
    options.picButton[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(options.picButton[0], Qt::Key_Space);
    EXPECT_EQ(options.Action, 1);
    // On a choice, Space chooses and Enter is the window's OK.
    showActive(options);
    options.setSaveMode(0);
    QWidget* floppyChoice = nullptr;
    for (QWidget* w : options.findChildren<QWidget*>())
        if (w->accessibleName() == QStringLiteral("Save to floppy drive (A:)"))
            floppyChoice = w;
    ASSERT_NE(floppyChoice, nullptr);
    floppyChoice->setFocus(Qt::TabFocusReason);
    QTest::keyClick(floppyChoice, Qt::Key_Space);
    EXPECT_EQ(options.SaveMode(), 1);
    EXPECT_TRUE(options.isVisible());
    QTest::keyClick(floppyChoice, Qt::Key_Return);
    EXPECT_EQ(options.Action, 1);
    EXPECT_FALSE(options.isVisible());
}
