// The main window on a small home directory of its own: a title of a few
// topics, a layout table of three modules, a picture and the user's data
// workbook, on drive D: of a throw-away system. Message boxes of the
// program are answered by the test.
#pragma once

#include "app/globals.h"
#include "controls/frm_gr_msg_box.h"
#include "fixtures/program_env.h"
#include "hypertext/title_compiler.h"
#include "layout_book.h"
#include "sheet/native_file.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

struct MainWindowTest : ProgramTest
{
    QString home;
    // What the graphical message boxes showed: "title|prompt|style buttons".
    QStringList graphicalBoxes;
    // Button (0 or 1) each graphical box is answered with, first first;
    // the first button when none is left.
    std::deque<int> graphicalAnswers;

    static QString topicSource()
    {
        QString longText;
        for (int i = 1; i <= 60; ++i)
            longText += QStringLiteral("<p>Paragraph %1: a ranked list of goals tells you which "
                                       "one to fund first when money is short.</p>\n")
                            .arg(i);
        return QStringLiteral(
                   "@topic m0_sb000\n@title Contents\n@heading\n<h1>Contents</h1>\n@body\n"
                   "<p><a href=\"'m1_sb100' 'master'\">Setting your goals</a></p>\n"
                   "<p><a href=\"'m8_sb110' 'popup'\">net worth</a></p>\n"
                   "@topic m1_sb100\n@title Goals\n@heading\n<h1>Goals</h1>\n@body\n"
                   "<p>Write your goals down. <a href=\"'m1_sb190' 'details'\">Why</a>.</p>\n"
                   "@topic m1_sb110\n@title Ranking\n@heading\n<h1>Ranking</h1>\n@body\n") +
               longText +
               QStringLiteral(
                   "@topic m1_sb120\n@title At a glance\n@body\n<p>Your plan.</p>\n"
                   "@topic m1_sb190\n@title Why\n@body\n<p>Written goals are kept.</p>\n"
                   "<p><a href=\"'m8_sb110' 'popup'\">net worth</a></p>\n"
                   "@topic m2_sb100\n@title Cash\n@heading\n<h1>Cash</h1>\n@body\n"
                   "<p>Know where your money goes.</p>\n"
                   "@topic m8_sb100\n@title Glossary\n@heading\n<h1>Glossary</h1>\n@body\n"
                   "<p><a href=\"'m8_sb110' 'popup'\">Net worth</a></p>\n"
                   "@topic m8_sb110\n@title Net worth\n@body\n"
                   "<p><b>Net worth</b>: what you own less what you owe.</p>\n");
    }

    static void fillLayout(LayoutBook& book)
    {
        book.topic("m0_sb000", "", "m1_sb100", "master", "", 50, 60, 240, 320, "Contents", 0);
        book.topic("m1_sb100", "Begin", "m1_sb110", "master", "", 50, 60, 240, 320,
                   "Setting your goals", 0);
        book.topic("m1_sb110", "m1_sb100", "m1_sb120", "master", "", 40, 50, 260, 300,
                   "Ranking your goals", 1);
        book.topic("m1_sb120", "m1_sb110", "m2_sb100", "master", "", 0, 0, 0, 0,
                   "Your plan at a glance", 2);
        book.topic("m1_sb190", "m1_sb100", "m1_sb100", "pop-up", "m1_sb100", 300, 60, 220, 200,
                   "Why write goals down", 0);
        book.topic("m2_sb100", "m1_sb120", "End", "master", "", 50, 60, 240, 320,
                   "Managing your cash", 1);
        book.topic("m8_sb100", "", "", "master", "", 50, 60, 240, 320, "Glossary", 0);
        book.topic("m8_sb110", "m8_sb100", "m8_sb100", "pop-up", "m8_sb100", 300, 60, 220, 200,
                   "Net worth", 0);
        book.graphic(1, "m1_sb100", "pic1.bmp", 300, 46, 0, 0);
        book.graphic(2, "m1_sb100", "missing.bmp", 300, 220, 0, 0);
        book.graphic(3, "m2_sb100", "pic1.bmp", 320, 70, 50, 50);
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        home = folder(QStringLiteral("home"));
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
        app::strHomePath = QStringLiteral("D:");
        app::strUserName = QStringLiteral("ADMIN");
        app::strDataFile = QStringLiteral("D:\\Admin\\varnelle.vts");
        app::bPrintAllowed = true;

        hypertext::TitleCompiler c;
        c.addSource(QStringLiteral("test.txt"), topicSource(), home);
        QDir().mkpath(home + QStringLiteral("/Content"));
        ASSERT_TRUE(c.compile(home + QStringLiteral("/Content/varnelle.m14")));

        LayoutBook book;
        fillLayout(book);
        QDir().mkpath(home + QStringLiteral("/program"));
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));

        QImage pic(120, 80, QImage::Format_RGB32);
        pic.fill(QColor(30, 90, 160));
        QDir().mkpath(home + QStringLiteral("/Images"));
        ASSERT_TRUE(pic.save(home + QStringLiteral("/Images/pic1.bmp")));

        sheet::Workbook data;
        QDir().mkpath(home + QStringLiteral("/Admin"));
        ASSERT_TRUE(sheet::NativeFile::write(data, home + QStringLiteral("/Admin/varnelle.vts")));
    }

    void TearDown() override
    {
        // The main window asks before it unloads: take it away unasked.
        for (platform::Form* f : platform::Forms::loaded())
            if (f->Name() == QLatin1String(frmMain::kName) || f->IsUnloading())
                delete f;
        ProgramTest::TearDown();
    }

    // Loads the main window (its load runs the initialisation).
    frmMain& open() { return platform::Forms::get<frmMain>(); }
    frmMain* loaded() { return platform::Forms::ifLoaded<frmMain>(); }

    // Answers every graphical message box that opens while fn runs.
    void answeringBoxes(const std::function<void()>& fn)
    {
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            auto* box = platform::Forms::ifLoaded<frmGrMsgBox>();
            if (!box || !box->IsModal() || !box->isVisible())
                return;
            graphicalBoxes << box->Caption() + u'|' + box->lblPrompt->Caption() + u'|' +
                                  QString::number(box->buttonCount()) + u'|' +
                                  QString::number(box->defaultButton());
            const int button = graphicalAnswers.empty() ? 0 : graphicalAnswers.front();
            if (!graphicalAnswers.empty())
                graphicalAnswers.pop_front();
            QTest::mouseClick(box->picButton[size_t(button)], Qt::LeftButton);
        });
        watcher.start();
        fn();
    }

    // Shows the window on the offscreen screen, so that its controls have
    // their real sizes.
    static void expose(frmMain& w)
    {
        w.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // Clicks a cell of the calculator on screen and types text into the
    // editor the grid opens, without Enter; returns the editor, which is
    // still open.
    static QLineEdit* typeWithoutEnter(frmMain& w, int row, int column, const QString& text)
    {
        QTest::mouseClick(w.ssObjectView->viewport(), Qt::LeftButton, {},
                          w.ssObjectView->cellRect(row, column).center());
        EXPECT_EQ(w.ssObject->activeRow(), row);
        EXPECT_EQ(w.ssObject->activeColumn(), column);
        QTest::keyClick(w.ssObjectView, text.at(0).toLatin1());
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(edit && w.ssObjectView->isAncestorOf(edit)) << "no editor opened";
        if (!edit)
            return nullptr;
        QTest::keyClicks(edit, text.mid(1));
        return edit;
    }

    // Clicks a cell, types text into the grid's editor and presses Enter
    // there, whichever widget has the keyboard.
    static void typeInto(frmMain& w, int row, int column, const QString& text)
    {
        QTest::mouseClick(w.ssObjectView->viewport(), Qt::LeftButton, {},
                          w.ssObjectView->cellRect(row, column).center());
        QTest::keyClick(w.ssObjectView, text.at(0).toLatin1());
        auto* edit = w.ssObjectView->findChildren<QLineEdit*>().constLast();
        QTest::keyClicks(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The sample title's empty workbook as the user's data workbook, so
    // that its calculators have their sheets.
    void useShippedWorkbook()
    {
        const QString shipped = QStringLiteral(VARNELLE_BUILD) + "/home/Admin/varnelle.vts";
        ASSERT_TRUE(QFile::exists(shipped)) << "build the sample home first (target sample_home)";
        const QString data = home + QStringLiteral("/Admin/varnelle.vts");
        QFile::remove(data);
        ASSERT_TRUE(QFile::copy(shipped, data));
    }

    // The geometry of a control as "left,top,width,height".
    static QString place(const QWidget* w)
    {
        const QRect r = w->geometry();
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};
