// The tray icon: two images, a click that shows or hides the ticker, the
// flashing that the message box switches on while messages wait, and the
// tooltip with the holding's figures.
#include "ui/ticker/Main.h"

#include "core/quote/Portfolio.h"
#include "core/settings/Settings.h"
#include "ui/ticker/TrayImages.h"
#include "ui/ticker/TrayToolTip.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

void TFMain::PrepareTrayIcons() {
    FTrayImages[0] = TrayIconImage(Settings()->IconIndex);
    FTrayImages[1] = BrightenImage(FTrayImages[0]);
    FTrayFrame = 0;
    FTray->setIcon(QIcon(QPixmap::fromImage(FTrayImages[0])));
    FTray->show();
}

void TFMain::StartTrayFlash() {
    if (!FTrayFlash.isActive())
        FTrayFlash.start();
}

void TFMain::StopTrayFlash() {
    FTrayFlash.stop();
    if (FTrayFrame != 0) {
        FTrayFrame = 0;
        FTray->setIcon(QIcon(QPixmap::fromImage(FTrayImages[0])));
    }
}

void TFMain::OnTrayFlash() {
    FTrayFrame = 1 - FTrayFrame;
    FTray->setIcon(QIcon(QPixmap::fromImage(FTrayImages[size_t(FTrayFrame)])));
}

void TFMain::OnTrayActivated(int reason) {
    if (reason != QSystemTrayIcon::Trigger)
        return;
    QWidget* messages = Openers().Window(QStringLiteral("FMsgLst"));
    const auto hasUnread = Openers().Condition(QStringLiteral("MsgListHasUnread"));
    if (messages && !messages->isVisible() && hasUnread && hasUnread()) {
        ShowAndRaise(messages);
        return;
    }
    ToggleMainWindow();
}

void TFMain::UpdateTrayToolTip() {
    FTray->setToolTip(TrayToolTip(windowTitle(), PortfolioOf(*FQuotes)));
}
