#pragma once
// The shortcut help window (caption "快捷键"): one page per window, each a
// two-column table "快捷键" / "快捷键描述". The first page is active whenever
// it is shown. The first start shows it with a welcome caption.

#include "ui/base/BasDialog.h"

class QTabWidget;

class TFHelp : public TFBasDialog {
    Q_OBJECT
public:
    TFHelp();

    static QString Caption();        // "快捷键"
    static QString WelcomeCaption(); // the first-start caption
    void SetWelcome(bool welcome);
    QTabWidget* Pages() const { return FPages; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* FPages;
};
