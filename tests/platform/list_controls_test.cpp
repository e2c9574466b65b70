// The combo box and the list box: what typing, choosing and clicking do to
// their text, index and events, and what a screen reader is told.
#include "platform/combo_box.h"
#include "platform/list_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using platform::ComboBox;
using platform::ListBox;

TEST(ComboBox, TypingMakesTheIndexMinusOneAndChoosingFillsTheField)
{
    QWidget w;
    auto* cmb = new ComboBox(&w);
    cmb->Move(120, 360, 4575, 315);
    w.show();
    QSignalSpy change(cmb, &ComboBox::Change);
    QSignalSpy click(cmb, &ComboBox::Click);

    cmb->AddItem(QStringLiteral("estate tax"));
    cmb->AddItem(QStringLiteral("rrsp"));
    EXPECT_EQ(cmb->ListCount(), 2);
    EXPECT_EQ(cmb->Text(), QString()) << "adding leaves the field as it was";
    EXPECT_EQ(cmb->ListIndex(), -1);

    cmb->setListIndex(1);
    EXPECT_EQ(cmb->Text(), QStringLiteral("rrsp"));
    EXPECT_EQ(cmb->ListIndex(), 1);
    EXPECT_EQ(click.count(), 1);

    // Typing over a chosen entry: the text is the reader's own now.
    cmb->lineEdit()->selectAll();
    QTest::keyClicks(cmb->lineEdit(), QStringLiteral("est"));
    EXPECT_EQ(cmb->Text(), QStringLiteral("est")) << "nothing completes the typed text";
    EXPECT_EQ(cmb->ListIndex(), -1);
    EXPECT_EQ(change.count(), 3);
    // Enter adds no entry.
    QTest::keyClick(cmb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(cmb->ListCount(), 2);
    EXPECT_EQ(cmb->Text(), QStringLiteral("est"));

    // Typing an entry's text is still typing, also when the field loses
    // the focus or Enter is pressed.
    auto* other = new QLineEdit(&w);
    cmb->lineEdit()->setFocus();
    cmb->lineEdit()->selectAll();
    QTest::keyClicks(cmb->lineEdit(), QStringLiteral("rrsp"));
    QTest::keyClick(cmb->lineEdit(), Qt::Key_Return);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(cmb->ListIndex(), -1);
    EXPECT_EQ(click.count(), 1);
    // The arrow keys step through the entries: a choice.
    cmb->setFocus();
    QTest::keyClick(cmb, Qt::Key_Up);
    EXPECT_EQ(cmb->ListIndex(), 0);
    EXPECT_EQ(cmb->Text(), QStringLiteral("estate tax"));
    EXPECT_EQ(click.count(), 2);
    // The wheel does not change the entry.
    QWheelEvent wheel(QPointF(5, 5), cmb->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(cmb, &wheel);
    EXPECT_EQ(cmb->ListIndex(), 0);

    // A choice from the drop-down list, as a reader makes it.
    cmb->showPopup();
    QAbstractItemView* view = cmb->view();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(cmb->Text(), QStringLiteral("estate tax"));
    EXPECT_EQ(cmb->ListIndex(), 0);
    EXPECT_EQ(click.count(), 3);

    // Adding while an entry is chosen keeps it chosen.
    cmb->AddItem(QStringLiteral("budget"));
    EXPECT_EQ(cmb->ListIndex(), 0);
    EXPECT_EQ(cmb->Text(), QStringLiteral("estate tax"));

    cmb->setText(QStringLiteral("bonds"));
    EXPECT_EQ(cmb->ListIndex(), -1);
    cmb->setListIndex(7);
    EXPECT_EQ(cmb->Text(), QStringLiteral("bonds")) << "no such entry: nothing changes";

    // A screen reader finds the field and the list, whose entries are named
    // by their text; the box is named by what it is given, its value is the
    // text.
    cmb->setAccessibleName(QStringLiteral("Words"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cmb);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Words"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("bonds"));
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->object(), cmb->lineEdit());
    QAccessibleInterface* list = a->child(1);
    ASSERT_TRUE(list);
    EXPECT_EQ(a->indexOfChild(list), 1);
    QStringList entries;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* c = list->child(i); c && c->role() == QAccessible::ListItem)
            entries << c->text(QAccessible::Name);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("estate tax"), QStringLiteral("rrsp"),
                                    QStringLiteral("budget")}));
    EXPECT_TRUE(
        a->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

    const int changes = change.count();
    cmb->Clear();
    EXPECT_EQ(cmb->ListCount(), 0);
    EXPECT_EQ(cmb->Text(), QString());
    EXPECT_EQ(change.count(), changes + 1);
}

TEST(ListBox, LinesCarryTheirDataAndOneIsSelectedAtMost)
{
    QWidget w;
    auto* lst = new ListBox(&w);
    lst->Move(120, 1920, 4575, 1590);
    w.show();
    QSignalSpy click(lst, &ListBox::Click);
    QSignalSpy dbl(lst, &ListBox::DblClick);

    lst->AddItem(QStringLiteral("Income tax"));
    lst->setItemData(0, 812);
    lst->AddItems({QStringLiteral("Tax credits"), QStringLiteral("Budget")}, {44, 70000});
    ASSERT_EQ(lst->ListCount(), 3);
    EXPECT_EQ(lst->List(1), QStringLiteral("Tax credits"));
    EXPECT_EQ(lst->ItemData(0), 812);
    EXPECT_EQ(lst->ItemData(2), 70000);
    EXPECT_EQ(lst->ItemData(3), 0);
    EXPECT_EQ(lst->ListIndex(), -1) << "nothing is selected until chosen";

    lst->setListIndex(2);
    EXPECT_EQ(lst->ListIndex(), 2);
    EXPECT_EQ(click.count(), 1);
    lst->setListIndex(2);
    EXPECT_EQ(click.count(), 1) << "no change, no Click";

    // A click on a line selects it; the arrow keys move the selection.
    const QRect r0 = lst->visualRect(lst->model()->index(0, 0));
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, r0.center());
    EXPECT_EQ(lst->ListIndex(), 0);
    EXPECT_EQ(click.count(), 2);
    QTest::keyClick(lst, Qt::Key_Down);
    EXPECT_EQ(lst->ListIndex(), 1);

    // A double click counts over a line only.
    QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, r0.center());
    EXPECT_EQ(dbl.count(), 1);
    QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {},
                       QPoint(5, lst->viewport()->height() - 3));
    EXPECT_EQ(dbl.count(), 1);

    // Each line is announced by its text.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(lst);
    ASSERT_TRUE(a);
    QStringList names;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* c = a->child(i); c && c->role() == QAccessible::ListItem)
            names << c->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Income tax"), QStringLiteral("Tax credits"),
                                  QStringLiteral("Budget")}));

    lst->setListIndex(-1);
    EXPECT_EQ(lst->ListIndex(), -1);
    lst->Clear();
    EXPECT_EQ(lst->ListCount(), 0);
    EXPECT_EQ(lst->ListIndex(), -1);
    EXPECT_EQ(lst->List(0), QString());
}

// A line longer than the list is wide wraps onto the next line, whole,
// instead of being cut; lists of short lines keep lines of one height.
TEST(ListBox, ALineTooLongForTheListWrapsInsteadOfBeingCut)
{
    QWidget w;
    auto* lst = new ListBox(&w);
    lst->Move(120, 1920, 4575, 1590);
    w.show();
    QApplication::processEvents();
    lst->AddItems({QStringLiteral("Probate"), QStringLiteral("Term life insurance")}, {1, 2});
    EXPECT_FALSE(lst->linesWrap());
    const int oneLine = lst->visualRect(lst->model()->index(0, 0)).height();

    const QString longTitle =
        QStringLiteral("Le renouvellement de votre prêt hypothécaire et ses pénalités — glossaire");
    lst->AddItem(longTitle);
    QApplication::processEvents();
    ASSERT_TRUE(lst->linesWrap());
    const QRect shortRect = lst->visualRect(lst->model()->index(0, 0));
    const QRect longRect = lst->visualRect(lst->model()->index(2, 0));
    EXPECT_EQ(shortRect.height(), oneLine);
    EXPECT_GE(longRect.height(), 2 * lst->fontMetrics().height());
    EXPECT_LE(longRect.right(), lst->viewport()->width());
    // The row shows the whole title: the delegate draws it unelided.
    EXPECT_EQ(lst->textElideMode(), Qt::ElideNone);

    lst->Clear();
    lst->AddItem(QStringLiteral("Probate"));
    EXPECT_FALSE(lst->linesWrap());
}
