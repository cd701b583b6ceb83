#pragma once

#include "support/TestSupport.h"
// Shared pieces of the ticker grid tests: a fixed-size text measurer, settings
// that are put back after each test, and a grid over a private quote list in a
// fresh data folder.

#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"
#include "ui/ticker/StockGrid.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Every character advances by a fixed share of the point size (a full em for
// CJK, half an em otherwise, plus 0.3); lines are 1.5 em plus 0.4 high. The
// fractions make the truncation visible.
class TFakeMeasurer : public TTextMeasurer {
public:
    float Width(const QFont& font, const QString& text) const override;
    float Height(const QFont& font, const QString& text) const override;
};

class GridTest : public ::testing::Test {
protected:
    explicit GridTest(std::shared_ptr<const TTextMeasurer> measurer = std::make_shared<TFakeMeasurer>());
    ~GridTest() override;

    // A quote record with the values the default columns show.
    TStockRec* SetQuote(const QString& id, const QString& price, const QString& yesterdayClose,
                        const QString& upDown = QString());
    TBK* AddSector(const QString& name, const QStringList& ids, bool expand);
    // Where the grid's last layout put things, in window coordinates.
    float RowHeight() const { return FGrid.Geometry().RowHeight; }
    float RowTop(const TRow* row) const { return FGrid.Geometry().RowTop(row); }
    float SectorTop(const TBK* bk) const { return FGrid.Geometry().Sector(bk).Top; }
    TColumnPlace Column(const char* field) const;
    QPoint RowPoint(const TRow* row) const; // the row's centre

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    TStockGridModel FModel{FQuotes};
    TStockGrid FGrid;
};
