#pragma once

#include "support/TestSupport.h"
// A watched A-share record in a fresh data folder with the alert checks
// installed and the message box present; alerts are taken straight from the
// hand-over queue.

#include "core/alerts/AlertQueue.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QList>
#include <gtest/gtest.h>

QCoreApplication& TestApp();

// "HH:MM:30" inside the minute of a slot (2..241).
QString TimeOfSlot(int slot);

class AlertTest : public ::testing::Test {
protected:
    AlertTest();
    ~AlertTest() override;

    // A new record of FList, previous close 10.00.
    TStockRec& AddStock(const QString& id = QStringLiteral("sh600000"),
                        const QString& name = QStringLiteral("浦发银行"));
    // One decoded quote: time and price, then the decoder's finishing step.
    static void Quote(TStockRec& rec, const QString& time, const QString& price);
    static void QuoteAtSlot(TStockRec& rec, int slot, const QString& price) {
        Quote(rec, TimeOfSlot(slot), price);
    }
    static QList<TRemindMsg> TakeReminds() { return TAlertQueue::instance().TakeReminds(); }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FList;
};
