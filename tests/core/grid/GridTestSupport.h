#pragma once
// A grid model on a private watch list and data folder, and a compact text
// form of its sectors for tables of cases:
//   "A*:a,b*|B+:c!"  sector A is current with current row b; sector B is
//   expanded ("+") and its row c has shown data ("!").
// Sectors are separated by "|", rows by ",".

#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class GridTest : public ::testing::Test {
protected:
    GridTest() { SetSettings(TSettings{}); }
    ~GridTest() override { SetSettings(TSettings{}); }

    TStockGridModel& Grid() {
        if (!FGrid) {
            FGrid = std::make_unique<TStockGridModel>(FQuotes);
            FGrid->Hooks().RegistryStocks = nullptr; // never the user's own store
        }
        return *FGrid;
    }
    // Drops the model (which then writes its expand state when it was loaded).
    void CloseGrid() { FGrid.reset(); }

    // Builds the grid from the compact form through the model's own operations.
    void Build(const QString& layout);
    QString Describe(bool marks = true);

    // Adds a quote record for the id with one field set.
    TStockRec* Quote(const QString& id);

    QString ReadFileText(const QString& name) const;
    void WriteFileBytes(const QString& name, const QByteArray& bytes) const;

    ScopedDataDir FDir;
    TStockList FQuotes;
    std::unique_ptr<TStockGridModel> FGrid;
};
