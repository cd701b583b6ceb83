// The field catalogue and the display schemes.
#include "GridTestSupport.h"
#include "core/settings/SettingsStore.h"

#include <QSet>

// Every one of the 50 field codes must be a name that TStockRec::ValueNames reports. From index 12
// the order book alternates quantity and price, ten entries per side, so the sell side starts at
// 22. FindField matches case-sensitively, so "currentprice" finds nothing.
TEST(StockFieldCatalogue, FiftyFieldsAllAnsweredByTheRecord) {
    TStockFieldList fields;
    ASSERT_EQ(fields.Count(), 50);
    QSet<QString> vocabulary;
    for (const char* name : TStockRec::ValueNames())
        vocabulary.insert(QString::fromLatin1(name));
    for (int i = 0; i < fields.Count(); ++i)
        EXPECT_TRUE(vocabulary.contains(fields.At(i)->FieldCode)) << fields.At(i)->FieldCode.toStdString();
    EXPECT_EQ(fields.At(0)->FieldCode, "StockID");
    EXPECT_EQ(fields.At(49)->FieldCode, "PoolsStock");
    // The order book is interleaved: quantity, price, quantity, price ...
    const QStringList book = {"Buy1Qty", "Buy1Price", "Buy2Qty"};
    EXPECT_EQ(fields.At(12)->FieldCode, book[0]);
    EXPECT_EQ(fields.At(13)->FieldCode, book[1]);
    EXPECT_EQ(fields.At(14)->FieldCode, book[2]);
    EXPECT_EQ(fields.At(22)->FieldCode, "Sell1Qty");
    const TStockField* sell3 = fields.FindField("Sell3Price");
    EXPECT_EQ(sell3->Name, "卖三价");
    EXPECT_EQ(sell3->ColorType, TColorType::cltypUpDownY);
    EXPECT_EQ(fields.FindField("Buy5Qty")->Maxchars, 6);
    EXPECT_EQ(fields.FindField("BuyPrice")->Name, fields.FindField("Cost")->Name);
    EXPECT_TRUE(fields.FindField("Time")->SortsAsText());
    EXPECT_FALSE(fields.FindField("StockName")->SortsAsText());
    EXPECT_EQ(fields.FindField("currentprice"), nullptr);
}

// A scheme shows its known codes in its own order. An unknown code, a code in different case
// ("updown") or a repeat is dropped. An empty scheme falls back to the four default fields, and
// the Visible flags must agree with the shown list in count.
TEST(StockFieldCatalogue, SchemesMatchWholeCodesInTheirOwnOrder) {
    const struct {
        const char* scheme;
        const char* shown;
    } cases[] = {
        {"StockCode;UpDownAmt", "StockCode;UpDownAmt"},
        {"UpDown;StockCode", "UpDown;StockCode"},
        {"StockCode;Bogus;updown;StockName;StockCode", "StockCode;StockName"},
        {"", "StockCode;StockName;CurrentPrice;UpDown"},
    };
    TStockFieldList fields;
    for (const auto& c : cases) {
        fields.SetShowFieldS(c.scheme);
        QStringList shown;
        for (const TStockField* f : fields.ShownFields())
            shown << f->FieldCode;
        EXPECT_EQ(shown.join(';'), c.shown) << c.scheme;
        int visible = 0;
        for (int i = 0; i < fields.Count(); ++i)
            visible += fields.At(i)->Visible;
        EXPECT_EQ(visible, shown.size()) << c.scheme;
    }
}

// ShowFieldType 2 selects scheme 2 at start-up, scheme 0 reads as the default four when never
// stored, and loading leaves scheme 1 as stored.
TEST_F(GridTest, StartUpUsesTheCurrentScheme) {
    TSettings s;
    s.ShowFieldType = 2;
    SetSettings(s);
    SettingsStore().SetValue("LastInfo", ShowFieldSchemeKey(1), "StockName");
    SettingsStore().SetValue("LastInfo", ShowFieldSchemeKey(2), "StockName;UpDown");
    EXPECT_EQ(ReadShowFieldScheme(0), "StockCode;StockName;CurrentPrice;UpDown");
    Grid().LoadGridState();
    EXPECT_EQ(Grid().ShowFieldS(), "StockName;UpDown");
    EXPECT_EQ(IniReadString(FDir.file("config.ini"), "LastInfo", "ShowFieldType1", {}), "StockName");

    QList<TGridChange> changes;
    QObject::connect(&Grid(), &TStockGridModel::changed, [&](TGridChange c) { changes << c; });
    // Setting the scheme already in use sends no change; a different scheme sends Fields.
    Grid().SetShowFieldS("StockName;UpDown");
    EXPECT_TRUE(changes.isEmpty());
    Grid().SetShowFieldS("StockName");
    EXPECT_EQ(changes.value(0), TGridChange::Fields);
}
