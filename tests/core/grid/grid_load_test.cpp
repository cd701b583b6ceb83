// Start-up loading and what the grid stores: files of an existing
// installation, the stock-list fallbacks, the expand state and a full round
// trip through the files.
#include "GridTestSupport.h"

#include "core/settings/RegistryValues.h"

#include <QSettings>
#include <QStringEncoder>
#include <functional>

namespace {
QStringList RowsOf(const TBK* bk) {
    QStringList ids;
    for (const auto& row : bk->Rows())
        ids << row->StockID();
    // Returns the row ids in order, in their stored case.
    return ids;
}
} // namespace

TEST_F(GridTest, LoadsAGbkSelfStockFileWithChineseSectorNames) {
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QString text = QStringLiteral("[set]\r\nBK=自选;科技股;\r\nStocks=sh600030,自选;SZ000725,科技股;"
                                        "sh601857,科技股;\r\n");
    const QByteArray bytes = gbk.encode(text);
    // Bytes equal to the UTF-8 form would not prove that GBK is decoded, so the test stops here in
    // that case.
    ASSERT_NE(bytes, text.toUtf8()); // really written in GBK
    WriteFileBytes("SelfStock.ini", bytes);
    Grid().LoadGridState();
    EXPECT_EQ(Describe(false), "自选:sh600030|科技股:SZ000725,sh601857");
    // Describe keeps the stored case "SZ000725", while the fetch list lowers it.
    EXPECT_EQ(Grid().GetStockIDsForUrl(false), "sh600030,sz000725,sh601857,");
}

TEST_F(GridTest, StockListFallsBackToTheRegistryAndThenTheBuiltInList) {
    const struct {
        const char* name;
        const char* file;     // SelfStock.ini set/Stocks; null: no file
        const char* registry; // null: no registry provider
        const char* expected;
    } cases[] = {
        {"file wins", "sh600000,A;", "sz000001,B;", "我的板块:|A:sh600000"},
        {"blank file uses the registry", "   ", "sz000001,B;", "我的板块:|B:sz000001"},
        {"no file uses the registry", nullptr, "sz000001,;", "我的板块:sz000001"},
        {"empty registry uses the built-in list", "", "", nullptr},
        {"no registry uses the built-in list", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FGrid.reset();
        // The file from the previous case is removed, so a case without a file really has none.
        QFile::remove(FDir.file("SelfStock.ini"));
        if (c.file)
            IniWriteString(FDir.file("SelfStock.ini"), "set", "Stocks", QString::fromUtf8(c.file));
        // Cleared in every case, so a provider from an earlier case is never used.
        Grid().Hooks().RegistryStocks = nullptr;
        if (c.registry)
            Grid().Hooks().RegistryStocks = [&] { return QString::fromUtf8(c.registry); };
        Grid().LoadGridState();
        if (c.expected) {
            EXPECT_EQ(Describe(false), QString::fromUtf8(c.expected));
            continue;
        }
        // Null expected means the built-in list: one collapsed "我的板块" with 14 rows, spot-checked
        // at its first, seventh and last ids.
        ASSERT_EQ(Grid().BKCount(), 1);
        const TBK* bk = Grid().BK(0);
        EXPECT_EQ(bk->BkName(), "我的板块");
        EXPECT_FALSE(bk->Expand());
        const QStringList ids = RowsOf(bk);
        EXPECT_EQ(ids.size(), 14);
        EXPECT_EQ(ids.value(0), "sh000001");
        EXPECT_EQ(ids.value(6), "sh600030");
        EXPECT_EQ(ids.value(13), "sh601919");
    }
}

TEST_F(GridTest, SectorNamedOnlyByTheStockListIsCreatedAndStored) {
    const QString file = FDir.file("SelfStock.ini");
    IniWriteString(file, "set", "BK", "A;");
    // Entries with an empty id and empty entries are dropped, an entry with no sector ("c," or
    // "d") goes to "我的板块", and a third field is ignored. Sector B, named only here, is created and
    // added to the stored sector list.
    IniWriteString(file, "set", "Stocks", "a,A;b,B;c,;,A;d;;e,A,extra;");
    Grid().LoadGridState();
    EXPECT_EQ(Describe(false), "A:a,e|B:b|我的板块:c,d");
    EXPECT_EQ(IniReadString(file, "set", "BK", {}), "A;B;我的板块;");
}

TEST_F(GridTest, FixedSectorsAtStartUp) {
    const QString file = FDir.file("SelfStock.ini");
    IniWriteString(file, "set", "BK", "A;昨日涨停;昨日触板;");
    IniWriteString(file, "set", "Stocks", "a,A;z,昨日涨停;y,昨日触板;");
    const struct {
        bool show815, show817;
        // A fixed sector appears only when its setting is on, and it comes up empty; its stored
        // rows z and y are not loaded.
        const char* expected;
    } cases[] = {
        {false, false, "A:a"},
        {true, false, "A:a|昨日涨停:"},
        {true, true, "A:a|昨日涨停:|昨日触板:"},
    };
    for (const auto& c : cases) {
        FGrid.reset();
        TSettings s;
        s.ShowFixBK815 = c.show815;
        s.ShowFixBK817 = c.show817;
        SetSettings(s);
        Grid().LoadGridState();
        EXPECT_EQ(Describe(false), QString::fromUtf8(c.expected));
    }
}

TEST_F(GridTest, DuplicateSectorNamesOfAnOldFileBecomeOneSector) {
    const QString file = FDir.file("SelfStock.ini");
    // A name listed twice gives one sector with the rows of both, and saving writes it once.
    IniWriteString(file, "set", "BK", "A;B;A;");
    IniWriteString(file, "set", "Stocks", "a,A;b,B;c,A;");
    Grid().LoadGridState();
    EXPECT_EQ(Describe(false), "A:a,c|B:b");
    Grid().SaveBKs();
    EXPECT_EQ(IniReadString(file, "set", "BK", {}), "A;B;");
}

TEST_F(GridTest, ExpandStateAndTitles) {
    const QString file = FDir.file("SelfStock.ini");
    const QString config = FDir.file("config.ini");
    IniWriteString(file, "set", "BK", "A;B;C;D;");
    IniWriteString(file, "set", "Stocks", "a,A;");
    // The cases expect "-1" and "abc" to read as expanded, "0" and "False" as collapsed; the entry
    // for the missing sector "Gone" is dropped.
    IniWriteString(config, "set", "BKExpand", "A,-1;B,0;C,abc;Gone,-1;D,False;");
    IniWriteBool(config, "set", "TitleIsShow", false);
    Grid().LoadGridState();
    EXPECT_EQ(Describe(false), "A:a|B:|C:|D:");
    const bool expected[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Grid().BK(i)->Expand(), expected[i]) << i;
    EXPECT_FALSE(Grid().ShowTitle());
    // BKTitleIsShow is absent from the file, and the sector titles start shown.
    EXPECT_TRUE(Grid().ShowBKTitle());

    Grid().GetBk("B")->SetExpand(true);
    Grid().SetShowBKTitle(false);
    CloseGrid(); // writes the expand state
    // The written state gives every sector in order "-1" or "0" and drops the unknown "Gone".
    EXPECT_EQ(IniReadString(config, "set", "BKExpand", {}), "A,-1;B,-1;C,-1;D,0;");
    EXPECT_FALSE(IniReadBool(config, "set", "BKTitleIsShow", true));
    EXPECT_FALSE(IniReadBool(config, "set", "TitleIsShow", true));
}

TEST_F(GridTest, PersistenceRoundTrip) {
    Grid().LoadGridState(); // a first start: the built-in list
    // Deleting the built-in sector leaves only the sectors that Build adds.
    ASSERT_TRUE(Grid().DelBK(Grid().GetBk("我的板块"), false));
    Build("自选:SH600030,sz000725|科技+:21_i:100.HSI,sh600030|空:");
    Grid().SetShowTitle(false);
    const QString stocks = Grid().GetBKSelfStock();
    // The stored form is "id,sector;" for each row in grid order, keeping each id's case; the
    // empty sector "空" adds no entry.
    EXPECT_EQ(stocks, "SH600030,自选;sz000725,自选;21_i:100.HSI,科技;sh600030,科技;");
    CloseGrid();

    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "自选;科技;空;");
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "Stocks", {}), stocks);
    Grid().LoadGridState();
    // After the reload the empty sector is still there, because the sector list is stored apart
    // from the stocks.
    EXPECT_EQ(Describe(false), "自选:SH600030,sz000725|科技:21_i:100.HSI,sh600030|空:");
    EXPECT_FALSE(Grid().GetBk("自选")->Expand());
    EXPECT_TRUE(Grid().GetBk("科技")->Expand());
    EXPECT_FALSE(Grid().ShowTitle());
}

TEST_F(GridTest, LoadingAnnouncesOneLayoutAtTheEnd) {
    IniWriteString(FDir.file("SelfStock.ini"), "set", "Stocks", "a,A;b,A;c,B;");
    QList<TGridChange> changes;
    QObject::connect(&Grid(), &TStockGridModel::changed, [&](TGridChange c) { changes << c; });
    Grid().LoadGridState();
    // Loading emits exactly these three notifications, in this order, with the layout announced
    // once at the end.
    EXPECT_EQ(changes, (QList<TGridChange>{TGridChange::Fields, TGridChange::Layout, TGridChange::Paint}));
}

TEST_F(GridTest, RegistryFallbackReadsTheProgramsStockValue) {
    const QString store = FDir.file("registry.ini");
    {
        QSettings s(store, QSettings::IniFormat);
        s.setValue("Stocks", "sz000001,R;");
    }
    RedirectRegistryValues(store);
    {
        // Built directly instead of through Grid(), so its registry provider is not cleared and
        // reads the redirected store.
        TStockGridModel grid(FQuotes); // with its own registry provider
        grid.LoadGridState();
        ASSERT_NE(grid.GetBk("R"), nullptr);
        EXPECT_EQ(grid.GetBk("R")->Row(0)->StockID(), "sz000001");
    }
    // The redirection is removed so later tests do not read this store.
    RedirectRegistryValues(QString());
}

// An import replaces the stored list for the next start; no edit or refill of
// the running grid, which still shows the old list, may write over it.
TEST_F(GridTest, AnImportedListSurvivesEveryEditUntilTheNextStart) {
    Build("A*:a*,b|昨日涨停:x");
    const QString file = FDir.file("SelfStock.ini");
    const QString imported = QStringLiteral("sh600000,甲;sz000001,乙;");
    const QString sectors = IniReadString(file, "set", "BK", {});
    IniWriteString(file, "set", "Stocks", imported);
    // From here on, no edit, refill or close of the running grid may write the stored stock or
    // sector lists.
    Grid().HoldSavesUntilRestart();

    TFixBKLst members;
    members.Add(QStringLiteral("昨日涨停"), QStringLiteral("sz300001"));
    // Adds, deletes, moves, renames, creates, refills and deletes a sector, each followed by a
    // check that both stored lists are unchanged.
    const std::function<void()> edits[] = {
        [&] { Grid().AddSelfStock("c", "A", true); },
        [&] { Grid().DelSelfStock("a"); },
        [&] { Grid().MoveStockDown(); },
        [&] { Grid().UpdateBKName("A2"); },
        [&] { Grid().AddBK("N", true); },
        [&] { Grid().FillFixBK("昨日涨停", members); },
        [&] { Grid().DelBK(Grid().GetBk("N"), false); },
    };
    for (const auto& edit : edits) {
        edit();
        EXPECT_EQ(IniReadString(file, "set", "Stocks", {}), imported);
        EXPECT_EQ(IniReadString(file, "set", "BK", {}), sectors);
    }
    CloseGrid();
    EXPECT_EQ(IniReadString(file, "set", "Stocks", {}), imported);
    // The held import is what the next load reads.
    Grid().LoadGridState();
    EXPECT_EQ(Grid().GetBKSelfStock(), imported) << "the next start shows the import";
}
