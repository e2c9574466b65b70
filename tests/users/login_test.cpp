#include "app/common.h"
#include "fixtures/program_env.h"
#include "fixtures/window_script.h"
#include "users/frm_login.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

struct LoginTest : ProgramTest
{
    WindowScript script;

    frmLogin& login() { return platform::Forms::get<frmLogin>(); }
    // Loads the window with a list, shows it and lets it activate.
    frmLogin& shown(const QString& names)
    {
        frmLogin& l = login();
        l.setUserList(names);
        l.Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&l));
        return l;
    }
    bool okEnabled() { return login().picButton[0]->isEnabled(); }
    // Shows the window modally as a user meets it, runs setup once it is
    // active, then ExitDialog, answering a message the name check shows;
    // returns whether the window closed.
    bool closes(int nAction, std::function<void(frmLogin&)> setup = {})
    {
        frmLogin& l = login();
        bool closed = false;
        script.on("frmLogin", [&](platform::Form&) {
            if (setup)
                setup(l);
            l.ExitDialog(nAction);
            closed = !l.isVisible();
            if (!closed)
                l.Hide();
        });
        script.answer(0);
        l.Show(1);
        script.steps.clear();
        return closed;
    }
};

} // namespace

TEST_F(LoginTest, ListSortsTrimsAndSkipsEmptyPieces)
{
    frmLogin& l = login();
    l.setUserList(" BOB ; ;anna;ANNA;CAROL;");
    QStringList items;
    for (int i = 0; i < l.cmbUserName->count(); ++i)
        items << l.cmbUserName->itemText(i);
    EXPECT_EQ(items, QStringList({"anna", "ANNA", "BOB", "CAROL"}));
    EXPECT_EQ(l.cmbUserName->currentIndex(), -1);
}

TEST_F(LoginTest, EmptyListStartsInNewUserModeAndAListInReturningMode)
{
    for (const char* names : {" ", "", ";;"}) {
        SCOPED_TRACE(names);
        frmLogin& l = shown(QString::fromLatin1(names));
        EXPECT_TRUE(l.NewUser());
        EXPECT_FALSE(l.cmbUserName->isEnabled());
        EXPECT_TRUE(l.txtUserName->isEnabled());
        EXPECT_FALSE(okEnabled());
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(l.picNewUser[1])->state().checked);
        platform::Forms::Unload(l);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmLogin& l = shown("ANNA;BOB;");
    EXPECT_FALSE(l.NewUser());
    EXPECT_TRUE(l.cmbUserName->isEnabled());
    EXPECT_FALSE(l.txtUserName->isEnabled());
    EXPECT_EQ(l.cmbUserName->currentIndex(), -1);
    EXPECT_FALSE(okEnabled());
    l.cmbUserName->setCurrentIndex(1);
    EXPECT_TRUE(okEnabled());
}

TEST_F(LoginTest, OkFollowsTheTypedNameAndTheMode)
{
    frmLogin& l = shown("ANNA;");
    QTest::mouseClick(l.lblNewUser[1], Qt::LeftButton);
    ASSERT_TRUE(l.NewUser());
    EXPECT_FALSE(okEnabled());
    QTest::keyClicks(l.txtUserName, "   ");
    EXPECT_FALSE(okEnabled()) << "spaces only";
    QTest::keyClicks(l.txtUserName, "Jo");
    EXPECT_TRUE(okEnabled());
    // Back to the list: the typed name goes and OK waits for a choice.
    QTest::mouseClick(l.picNewUser[0], Qt::LeftButton);
    EXPECT_FALSE(l.NewUser());
    EXPECT_EQ(l.txtUserName->text(), "");
    EXPECT_FALSE(okEnabled());
}

TEST_F(LoginTest, ListedNameIsRefusedOnOkAndOnCancelWhateverItsCaseAndBlanks)
{
    login().setUserList("ANNA;BOB;STRASSE;");
    for (const char* typed : {"anna", "  Anna  ", "Straße"}) {
        for (int action : {1, 2}) {
            SCOPED_TRACE(QString("%1 %2").arg(QString::fromUtf8(typed)).arg(action).toStdString());
            login().Action = 0;
            bool stillTyped = false;
            EXPECT_FALSE(closes(action, [&](frmLogin& l) {
                l.setNewUser(true);
                l.txtUserName->setText(QString::fromUtf8(typed));
            }));
            EXPECT_EQ(login().Action, 0);
            ASSERT_EQ(script.messages.size(), 1);
            EXPECT_EQ(script.messages.takeFirst(),
                      "Name Already Used|The name " + QString::fromUtf8(typed).trimmed() +
                          " is already in use.\n\nIf you have already used Varnelle, please "
                          "select your name from the list box above. If you are a new user, "
                          "please use another name.");
            // Back from the message, the window still holds the name.
            stillTyped =
                login().NewUser() && login().txtUserName->text() == QString::fromUtf8(typed);
            EXPECT_TRUE(stillTyped);
        }
    }
    // Cancel closes once the name is changed...
    EXPECT_TRUE(closes(2, [](frmLogin& l) {
        l.setNewUser(true);
        l.txtUserName->setText("Annabel");
    }));
    EXPECT_EQ(login().Action, 2);
    EXPECT_TRUE(script.messages.isEmpty());
    // ... or once the returning-user choice is made.
    EXPECT_TRUE(closes(2, [](frmLogin& l) {
        l.setNewUser(true);
        l.txtUserName->setText("anna");
        l.setNewUser(false);
    }));
    EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(LoginTest, ExitDialogStoresTheNameAsTypedOrTheEntryChosen)
{
    login().setUserList("ANNA;BOB;");
    EXPECT_TRUE(closes(
        1, [](frmLogin& l) { l.cmbUserName->setCurrentIndex(l.cmbUserName->findText("BOB")); }));
    EXPECT_EQ(login().getUserName(), "BOB");
    EXPECT_EQ(login().Action, 1);
    EXPECT_TRUE(closes(1, [](frmLogin& l) {
        l.setNewUser(true);
        l.txtUserName->setText("  Mary Jo ");
    }));
    EXPECT_EQ(login().getUserName(), "  Mary Jo ");
    EXPECT_TRUE(login().NewUser());
}

TEST_F(LoginTest, EnterAndEscapeActOnRelease)
{
    frmLogin& l = shown("ANNA;");
    l.setNewUser(true);
    l.txtUserName->setText("Zed");
    QTest::keyPress(l.txtUserName, Qt::Key_Return);
    EXPECT_TRUE(l.isVisible()) << "a press alone does nothing";
    QTest::keyRelease(l.txtUserName, Qt::Key_Return);
    EXPECT_FALSE(l.isVisible());
    EXPECT_EQ(l.Action, 1);

    l.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    QTest::keyRelease(&l, Qt::Key_Escape);
    EXPECT_FALSE(l.isVisible());
    EXPECT_EQ(l.Action, 2);

    // Enter does nothing while OK cannot be pressed.
    l.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    l.Action = 0;
    l.setNewUser(false);
    ASSERT_FALSE(okEnabled());
    QTest::keyRelease(&l, Qt::Key_Enter);
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(l.Action, 0);
}

TEST_F(LoginTest, ControlsCarryTheNamesOfTheirFacesAndLabels)
{
    frmLogin& l = shown("ANNA;BOB;");
    const auto name = [](QObject* o) {
        return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
    };
    const auto role = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->role(); };
    EXPECT_EQ(name(l.picButton[0]), "OK");
    EXPECT_EQ(role(l.picButton[0]), QAccessible::Button);
    EXPECT_EQ(name(l.picButton[1]), "Cancel");
    EXPECT_EQ(name(l.txtUserName), "Please enter your first name:");
    EXPECT_EQ(name(l.cmbUserName), "Please select your name:");
    EXPECT_EQ(name(l.picNewUser[0]), "I have used Varnelle before:");
    EXPECT_EQ(name(l.picNewUser[1]), "I'm a new user:");
    EXPECT_EQ(role(l.picNewUser[1]), QAccessible::RadioButton);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(l.picNewUser[0])->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(l.picNewUser[1])->state().checked);

    // The action a choice offers chooses it.
    QAccessibleActionInterface* choose =
        QAccessible::queryAccessibleInterface(l.picNewUser[1])->actionInterface();
    ASSERT_EQ(choose->actionNames().size(), 1);
    choose->doAction(choose->actionNames().first());
    // The click comes after the request returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return l.NewUser(); }));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(l.picNewUser[1])->state().checked);
    // A disabled OK offers no action.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(l.picButton[0])
                    ->actionInterface()
                    ->actionNames()
                    .isEmpty());

    // Each entry of the list is named by the user's name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(l.cmbUserName);
    QStringList entries;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        for (int j = 0; child && j < child->childCount(); ++j)
            entries << child->child(j)->text(QAccessible::Name);
    }
    EXPECT_TRUE(entries.contains("ANNA")) << entries.join(',').toStdString();
    EXPECT_TRUE(entries.contains("BOB"));
}

TEST_F(LoginTest, SpaceOnAFocusedChoiceChoosesIt)
{
    frmLogin& l = shown("ANNA;");
    l.picNewUser[1]->setFocus();
    QTest::keyClick(l.picNewUser[1], Qt::Key_Space);
    EXPECT_TRUE(l.NewUser());
}
