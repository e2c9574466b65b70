// What assistive technology finds in the main window: named buttons that
// can be pressed, the topic's text, and its hotspots as links that follow
// when pressed; the storyboards' pictures as images read by their words;
// the message box's buttons by their words.
#include "main_window_fixture.h"

#include <QAccessible>
#include <QFile>

namespace {

using Accessibility = MainWindowTest;

QAccessibleInterface* of(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}

void press(QAccessibleInterface* a)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    ASSERT_TRUE(
        a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press acts once the request has returned.
    QCoreApplication::processEvents();
}

// The links of a pane by name, in topic order.
QStringList links(QAccessibleInterface* pane)
{
    QStringList out;
    for (int i = 0; i < pane->childCount(); ++i) {
        QAccessibleInterface* c = pane->child(i);
        if (c && c->role() == QAccessible::Link)
            out << c->text(QAccessible::Name);
    }
    return out;
}

QAccessibleInterface* link(QAccessibleInterface* pane, const QString& name)
{
    for (int i = 0; i < pane->childCount(); ++i)
        if (QAccessibleInterface* c = pane->child(i); c && c->text(QAccessible::Name) == name)
            return c;
    return nullptr;
}

} // namespace

TEST_F(Accessibility, EveryButtonAndTabHasItsWordAndADescription)
{
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    expose(w);
    const struct
    {
        platform::PictureBox* control;
        const char* name;
    } buttons[] = {
        {w.imgLeft, "Back"},          {w.imgRight, "Next"},
        {w.imgBtnTOC, "Contents"},    {w.imgBtnGlossary, "Glossary"},
        {w.imgBtnOptions, "Options"}, {w.imgBtnSearch, "Search"},
        {w.imgBtnBinder, "Print"},    {w.imgBtnExit, "Exit"},
        {w.imgBookmark, "Bookmark"},  {w.imgTab[0], "Basics"},
        {w.imgTab[1], "Details"},     {w.imgTab[2], "Strategies"},
        {w.imgTab[3], "Monitoring"},
    };
    for (const auto& b : buttons) {
        QAccessibleInterface* a = of(b.control);
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->role(), QAccessible::Button) << b.name;
        EXPECT_EQ(a->text(QAccessible::Name), QLatin1String(b.name));
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << b.name;
        EXPECT_EQ(a->parent()->object(), &w) << b.name;
    }
    // Pressing Next is a click on it; a hidden control cannot be pressed.
    press(of(w.imgRight));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
    press(of(w.imgBtnTOC));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m0_sb000"));
    EXPECT_TRUE(of(w.imgRight)->state().invisible);
    press(of(w.imgRight));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m0_sb000"));
    press(of(w.imgBookmark));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
}

TEST_F(Accessibility, ThePaneGivesItsTextAndFollowsItsLinks)
{
    frmMain& w = open();
    expose(w);
    QAccessibleInterface* pane = of(w.mvPaneMaster);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->role(), QAccessible::Document);
    EXPECT_EQ(pane->text(QAccessible::Name), QStringLiteral("Topic"));
    ASSERT_NE(pane->textInterface(), nullptr);
    const QString text = pane->textInterface()->text(0, -1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Contents\nSetting your goals")))
        << text.toStdString();
    EXPECT_EQ(pane->textInterface()->characterCount(), text.size());
    EXPECT_EQ(links(pane), (QStringList{"Setting your goals", "net worth"}));
    // A link stands where its words are drawn.
    QAccessibleInterface* goals = link(pane, QStringLiteral("Setting your goals"));
    ASSERT_NE(goals, nullptr);
    const QRect r = goals->rect();
    EXPECT_TRUE(w.mvPaneMaster->rect().contains(w.mvPaneMaster->mapFromGlobal(r.center())));
    EXPECT_EQ(pane->childAt(r.center().x(), r.center().y()), goals);
    press(goals);
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb100"));
    // The pane now offers the new topic's links.
    EXPECT_EQ(links(pane), QStringList{"Why"});
    press(link(pane, QStringLiteral("Why")));
    EXPECT_EQ(w.mvPaneDetails->contextString(), QStringLiteral("m1_sb190"));
    QAccessibleInterface* details = of(w.mvPaneDetails);
    EXPECT_EQ(details->text(QAccessible::Name), QStringLiteral("Details"));
    EXPECT_EQ(links(details), QStringList{"net worth"});
    press(link(details, QStringLiteral("net worth")));
    EXPECT_NE(w.mvPaneDetails->popup(), nullptr);
}

TEST_F(Accessibility, ALinkBelowTheShownPartIsBroughtIntoViewWhenPressed)
{
    // A topic with its only link at the end of a long text.
    hypertext::TitleCompiler c;
    QString source = topicSource();
    source.replace(QStringLiteral("<p>Paragraph 60:"),
                   QStringLiteral("<p><a href=\"'m2_sb100' 'master'\">On to cash</a> 60:"));
    c.addSource(QStringLiteral("test.txt"), source, home);
    ASSERT_TRUE(c.compile(home + QStringLiteral("/Content/varnelle.m14")));
    app::strStoryboard = QStringLiteral("m1_sb110");
    frmMain& w = open();
    expose(w);
    QAccessibleInterface* pane = of(w.mvPaneMaster);
    ASSERT_EQ(links(pane), QStringList{"On to cash"});
    ASSERT_EQ(w.mvPaneMaster->bodyRegion()->yPos(), 0);
    press(link(pane, QStringLiteral("On to cash")));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m2_sb100"));
}

TEST_F(Accessibility, APictureIsAnImageReadByTheWordsBesideItsFile)
{
    // The words of pic1.bmp; missing.bmp has neither picture nor words.
    QFile words(home + QStringLiteral("/Images/pic1.txt"));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("Where each dollar goes\nTake-home pay: arrives on payday.\nSave first.\n");
    words.close();
    app::strStoryboard = QStringLiteral("m1_sb100");
    frmMain& w = open();
    expose(w);
    // What a reader finds in each picture place: "role|name|description",
    // or nothing for a place not on screen.
    const auto read = [&] {
        QStringList out;
        for (platform::PictureBox* g : w.imgMainGraphic) {
            QAccessibleInterface* a = of(g);
            if (a->state().invisible)
                continue;
            out << QStringLiteral("%1|%2|%3")
                       .arg(a->role() == QAccessible::Graphic ? "image" : "?")
                       .arg(a->text(QAccessible::Name), a->text(QAccessible::Description));
        }
        return out;
    };
    EXPECT_EQ(read(), (QStringList{"image|Where each dollar goes|Take-home pay: arrives on "
                                   "payday.\nSave first.",
                                   "image||"}));
    // The next storyboard has no pictures; on the next module's the same
    // picture is read again in another place.
    w.imgRight_Click();
    EXPECT_EQ(read(), QStringList());
    for (platform::PictureBox* g : w.imgMainGraphic)
        EXPECT_EQ(of(g)->text(QAccessible::Name), QString());
    w.colStoryboards->JumpTo(QStringLiteral("m2_sb100"));
    EXPECT_EQ(read(), (QStringList{"image|Where each dollar goes|Take-home pay: arrives on "
                                   "payday.\nSave first."}));
}

TEST_F(Accessibility, MessageBoxButtonsAreNamedByTheirFaces)
{
    frmGrMsgBox& box = platform::Forms::get<frmGrMsgBox>();
    const struct
    {
        int style;
        const char *first, *second;
    } cases[] = {{0, "OK", nullptr}, {1, "OK", "Cancel"}, {292, "Yes", "No"}, {68, "Yes", "No"}};
    for (const auto& c : cases) {
        box.setMsgStyle(QString::number(c.style));
        EXPECT_EQ(of(box.picButton[0])->text(QAccessible::Name), QLatin1String(c.first));
        EXPECT_EQ(of(box.picButton[0])->role(), QAccessible::Button);
        if (c.second) {
            EXPECT_EQ(of(box.picButton[1])->text(QAccessible::Name), QLatin1String(c.second));
        }
        EXPECT_EQ(box.picButton[1]->isHidden(), c.second == nullptr) << c.style;
    }
    // Pressing a button answers the box.
    box.setMsgStyle(QStringLiteral("292"));
    QTimer::singleShot(0, [&] {
        of(box.picButton[1])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    });
    box.Show(1);
    EXPECT_EQ(box.BtnReturn, 7);
}
