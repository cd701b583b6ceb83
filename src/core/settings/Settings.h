#pragma once
// Program-wide setting values, read from config.ini by LoadSettings. Readers
// on any thread take a snapshot with Settings(); a reload swaps in a new
// snapshot, so a worker never sees a half-updated set.

#include "core/util/Color.h"

#include <QString>
#include <memory>

struct TSettings {
    // [LastInfo] proxy
    int ProxyType = 0; // 0 direct, 1 SOCKS4, 2 SOCKS5, 3 HTTP
    QString ProxyServer;
    QString ProxyPort = QStringLiteral("80");
    bool ProxyAuth = false;
    QString ProxyUsername;
    QString ProxyPassword;
    // [LastInfo] appearance and behaviour
    int ForeAlpha = 100;
    int BackAlpha = 20;
    int RefreshInterval = 2;
    int PlusAlpha = 30;
    int FontSize = 9;
    QString Font = QStringLiteral("Arial");
    Argb ForeColor = 0xff323232;
    Argb TitleFontColor = 0xff323232;
    Argb BackColor = 0xff0000ff;
    Argb rise = 0xffff5f5f;
    Argb fall = 0xff007f00;
    Argb flat = 0xff646464;
    bool SaveFlow = false;
    bool AutoCloseMsg = false;
    int CloseMsgTime = 10;
    bool RemindAll = false;
    int RemindType = 0;
    bool DesktopNotices = false; // every alert also to the desktop's notification centre
    int IconIndex = 0;
    // [FstToVl]
    bool FstToVlOn = false;
    double FstToVlValue = 0.05;
    // [Set]
    double StampTax = 0.001;
    double Commission = 0.0003;
    // [LastInfo], read after CurDate is set
    QString UnusualFilter = QStringLiteral(
        "8201,8202,8193,4,32,64,8207,8209,8211,8213,8215,8204,8203,8194,8,16,128,8208,8210,8212,8214,8216");
    bool Twinkle = true;
    int SelTagType = 1;
    Argb SelTagColor = 0xffb4b4fa;
    int ShowFieldType = 0;
    bool UsePool = false;
    bool ShowFixBK815 = false;
    bool ShowFixBK816 = false;
    bool ShowFixBK817 = false;
    int ShowFixStockCount = 20;
    // [Net] bounds of every web request
    int MaxReplyMB = 16;
    int FetchTimeLimit = 20; // seconds

    bool operator==(const TSettings&) const = default;
};

std::shared_ptr<const TSettings> Settings();
void SetSettings(const TSettings& s);
