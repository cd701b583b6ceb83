#pragma once
// The windows an alert can lead to (quote detail, charts, company survey,
// related stocks) belong to other parts of the program. The main window
// provides an opener for each window that exists; the pop-up and the message
// box show a button only where an opener is set.

#include <QString>
#include <functional>

struct TRemindOpeners {
    using Opener = std::function<void(const QString& stockId)>;
    // "明细": shows the quote detail window; from a pop-up with the alert's
    // security (which also becomes the grid's current one), from the message
    // box with an empty id, meaning "keep the window's security".
    Opener DetailInfo;
    Opener TimeMap;     // "分时图": intraday chart
    Opener KMap;        // "K线图": daily bars
    Opener StockSurvey; // "概况": company survey
    Opener StockLX;     // "相关": related stocks
};

void SetRemindOpeners(const TRemindOpeners& openers);
const TRemindOpeners& RemindOpeners();
