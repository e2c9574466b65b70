// The full-size table: its shape, both stored forms read by the resource
// window from the title's home directory, and the same model from both
// ways of finding a module's rows, module by module.
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "full_size_table.h"
#include "layout_fixture.h"
#include "platform/spreadsheet.h"
#include "record_stream_writer.h"
#include "sheet/native_file.h"
#include "storyboard/frm_resources.h"

#include <set>

namespace {

const char* const kModules[] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"};

struct FullSizeLayout : ProgramTest, LayoutFixture
{
    void SetUp() override
    {
        ProgramTest::SetUp();
        LayoutBook book;
        FullSizeTable::fill(book);
        use(book);
    }
};

TEST_F(FullSizeLayout, HasTheShapeOfTheShippedTable)
{
    const int rows[] = {FullSizeTable::kTopics,   FullSizeTable::kCalculators,
                        FullSizeTable::kGraphics, FullSizeTable::kVideos,
                        FullSizeTable::kTips,     FullSizeTable::kSounds};
    for (int s = 1; s <= 6; ++s) {
        ASSERT_TRUE(table.setSheet(s));
        EXPECT_EQ(table.workbook().sheet(s).name(), LayoutBook::sheetName(s));
        EXPECT_EQ(table.number(1, 1), 2);
        EXPECT_EQ(table.number(2, 1), rows[s - 1] + 1) << s;
        const QStringList headings = LayoutBook::headings(s);
        for (int c = 0; c < headings.size(); ++c)
            EXPECT_EQ(table.text(1, 2 + c), headings[c]);
    }
    // Every storyboard but the two duplicates loads, each in one module.
    int total = 0;
    std::set<QString> keys;
    for (const char* m : kModules) {
        load(m);
        total += static_cast<int>(boards().Count());
        for (qsizetype i = 1; i <= boards().Count(); ++i)
            keys.insert(boards().Item(i)->id().toLower());
    }
    EXPECT_EQ(total, FullSizeTable::kTopics - 2);
    EXPECT_EQ(keys.size(), static_cast<size_t>(total));
    for (const char* fixed : {"m0_sb000", "m8_sb100", "m10_sb100"})
        EXPECT_TRUE(keys.count(fixed)) << fixed;
}

TEST_F(FullSizeLayout, ModuleOneTakesTheTipsIndexAndNoModuleTakesTheMaTips)
{
    load("m1");
    EXPECT_EQ(boards().Item("m10_sb100")->id(), QStringLiteral("m10_sb100"));
    int tips = 0;
    for (const char* m : kModules) {
        load(m);
        for (qsizetype i = 1; i <= boards().Count(); ++i) {
            const CTip& tip = boards().Item(i)->tip();
            tips += tip.bIsValid;
            EXPECT_FALSE(tip.id().startsWith("ma")) << tip.id().toStdString();
        }
    }
    // Four "ma" rows are never loaded; the unknown tip key of a module may
    // share a storyboard with another tip.
    EXPECT_LE(tips, FullSizeTable::kTips - 4);
    EXPECT_GT(tips, FullSizeTable::kTips - 10);
}

TEST_F(FullSizeLayout, BothMethodsBuildTheSameModel)
{
    ElementLayout scanning(table, ElementLayout::Method::EveryRow);
    QStringList extra = {"", "M1", "x7", "m1_sb100", "ma"};
    QStringList modules = extra;
    for (const char* m : kModules)
        modules << m;
    for (const QString& m : modules) {
        SCOPED_TRACE(m.toStdString());
        RecordingView other;
        QString a = m, b = m, captionA, captionB;
        reader.LoadData(a, boards(), [&](const QString& c) { captionA = c; });
        scanning.LoadData(b, other.colStoryboards.Storyboards(),
                          [&](const QString& c) { captionB = c; });
        EXPECT_EQ(a, b);
        EXPECT_EQ(captionA, captionB);
        const QStringList da = describe(boards());
        EXPECT_EQ(da, describe(other.colStoryboards.Storyboards()));
        if (!extra.contains(m) || m == QLatin1String("x7")) {
            EXPECT_GT(da.size(), 0);
        }
    }
}

TEST_F(FullSizeLayout, DuplicatesUnknownAndCaseDifferingKeys)
{
    // A duplicate: the first row stays, the rest of the module still loads.
    load("m2");
    const auto dup = boards().Item("m2_sb150");
    EXPECT_EQ(dup->id(), QStringLiteral("m2_sb150"));
    EXPECT_EQ(dup->topic().strTitle, QStringLiteral("Storyboard %1").arg(5 + 80 + 5 + 1));
    EXPECT_GT(boards().Count(), 60);
    // Unknown element keys land on the module's first storyboard.
    load("m4");
    const auto first = boards().Item(1);
    bool found = false;
    for (qsizetype g = 1; g <= first->GraphicCount(); ++g)
        found |= first->Graphics(g)->strName.startsWith("m4_gr");
    EXPECT_TRUE(found);
    EXPECT_EQ(boards().Item("m4_sb999"), first);
    // An element row in another letter case is attached to its storyboard.
    load("m3");
    const auto cased = boards().Item("m3_sb450");
    ASSERT_EQ(cased->id(), QStringLiteral("m3_sb450"));
    EXPECT_TRUE(cased->calculator().bIsValid);
    EXPECT_EQ(cased->calculator().id(), QStringLiteral("m3_SB450"));
}

// The resource window reads the table from the home directory in either
// stored form; a missing table leaves it empty.
struct ResourceWindow : ProgramTest
{
    QString home;
    void SetUp() override
    {
        ProgramTest::SetUp();
        home = folder("cd");
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
        app::strHomePath = "D:";
    }
    // Any case on disk: the DOS path "\program\layout.vts" finds it.
    QString tablePath() const { return home + "/PROGRAM/LAYOUT.VTS"; }
    void writeTable(bool records)
    {
        LayoutBook book;
        FullSizeTable::fill(book);
        const QString path = tablePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (records) {
            QString error;
            const QByteArray bytes = RecordStreamWriter::serialize(book.workbook(), &error);
            ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
            writeFile(path, bytes);
        } else {
            ASSERT_TRUE(sheet::NativeFile::write(book.workbook(), path));
        }
    }
    // Loads module m1 through the resource window's reader.
    QStringList loadModuleOne(frmResources& res)
    {
        RecordingView view;
        QString m = "m1";
        res.elementLayout().LoadData(m, view.colStoryboards.Storyboards(), {});
        return LayoutFixture::describe(view.colStoryboards.Storyboards());
    }
};

TEST_F(ResourceWindow, ReadsBothStoredFormsAlike)
{
    QStringList models[2];
    for (bool records : {false, true}) {
        SCOPED_TRACE(records ? "record stream" : "workbook");
        writeTable(records);
        frmResources& res = platform::Forms::get<frmResources>();
        EXPECT_EQ(res.layoutError(), 0) << res.ssElementsLayout->lastFileError().toStdString();
        EXPECT_FALSE(res.isVisible());
        models[records] = loadModuleOne(res);
        EXPECT_GT(models[records].size(), 60);
        platform::Forms::Unload(res);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(models[0], models[1]);
}

TEST_F(ResourceWindow, AMissingOrDamagedTableLeavesItEmpty)
{
    frmResources& res = platform::Forms::get<frmResources>();
    EXPECT_EQ(res.layoutError(), platform::Spreadsheet::kFileError);
    EXPECT_TRUE(loadModuleOne(res).isEmpty());
    writeFile(tablePath(), "VNTS but not really a workbook");
    EXPECT_EQ(res.LoadLayoutTable(), platform::Spreadsheet::kFileError);
    EXPECT_TRUE(loadModuleOne(res).isEmpty());
    // Read again once the table is there: the index follows the new table.
    writeTable(false);
    EXPECT_EQ(res.LoadLayoutTable(), 0);
    EXPECT_GT(loadModuleOne(res).size(), 60);
}

} // namespace
