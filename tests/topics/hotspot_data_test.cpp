// The text of a hotspot travels from the title through the display
// control's notification to the program's PointerToString in one encoding.
#include "app/common.h"
#include "fixtures/qt_print.h"
#include "hypertext/test_title.h"
#include "platform/hypertext.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first point of a region over the hotspot with that data.
QPoint hotspotPoint(platform::HypertextRegion* r, const QString& data)
{
    for (int y = 0; y < r->height(); y += 2)
        for (int x = 0; x < r->width(); x += 2)
            if (r->hotspotAt(QPoint(x, y)) == data)
                return {x, y};
    ADD_FAILURE() << "no hotspot " << data.toStdString();
    return {};
}

} // namespace

TEST(HotspotData, NonAsciiTargetsArriveAsAuthored)
{
    QTemporaryDir dir;
    const QString path = testing_title::build(
        dir, QStringLiteral("@topic m4_sb120\n@title Épargne\n@body\n"
                            "<p>See <a href=\"'épargne' 'example'\">the savings example</a> or "
                            "<a href=\"'m4_sb130' 'popup'\">the word</a>; "
                            "<a href=\"'Zürich–Genève €' 'tips'\">a tip</a>.</p>\n"
                            "@topic m4_sb130\n@title Word\n@body\n<p>Money put aside.</p>\n"));
    platform::HypertextControl mv;
    mv.resize(600, 300);
    mv.show();
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m4_sb120")));
    QStringList received;
    QObject::connect(&mv, &platform::HypertextControl::hotspotClicked,
                     [&](int32_t kind, const char* data, int16_t&) {
                         if (kind == 0)
                             received << app::PointerToString(data);
                     });
    for (const QString& data : {QStringLiteral("'épargne' 'example'"),
                                QStringLiteral("'m4_sb130' 'popup'"),
                                QStringLiteral("'Zürich–Genève €' 'tips'")}) {
        QTest::mouseClick(mv.bodyRegion(), Qt::LeftButton, {},
                          hotspotPoint(mv.bodyRegion(), data));
        ASSERT_FALSE(received.isEmpty());
        EXPECT_EQ(received.takeLast(), data);
    }
}
