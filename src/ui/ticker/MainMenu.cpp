// The main window's pop-up menu (also the tray icon's menu). Items whose
// window does not exist are left out; separators collapse around them.
#include "ui/ticker/Main.h"

#include "core/grid/StockGridModel.h"
#include "platform/Opener.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/MakerInfo.h"

#include <QMenu>
#include <QUrl>

namespace {
// Adds an item named like the menu component, unless there is nothing to do.
void AddItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> action) {
    if (!action)
        return;
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] { action(); });
}

// A sub-menu is shown only when it holds an item.
QMenu* NewSubMenu(QMenu* parent, const char* name, const QString& caption) {
    auto* sub = new QMenu(caption, parent);
    sub->setObjectName(QString::fromLatin1(name));
    return sub;
}

void AddSubMenu(QMenu* parent, QMenu* sub) {
    if (sub->isEmpty()) {
        delete sub;
        return;
    }
    parent->addMenu(sub)->setObjectName(sub->objectName());
}

// An action on a window of the openers, or none when it does not exist.
std::function<void()> Shows(QWidget* window) {
    if (!window)
        return {};
    return [w = QPointer<QWidget>(window)] { ShowAndRaise(w); };
}

std::function<void()> Toggles(QWidget* window) {
    if (!window)
        return {};
    return [w = QPointer<QWidget>(window)] { ToggleWindow(w); };
}

std::function<void()> ShowsWhenHidden(QWidget* window) {
    if (!window)
        return {};
    return [w = QPointer<QWidget>(window)] {
        if (w && !w->isVisible())
            ShowAndRaise(w);
    };
}
} // namespace

QString TFMain::CurrentStock() const {
    return FModel ? FModel->GetCurStock() : QString();
}

void TFMain::OpenDetail(const QString& stockId) {
    if (!FOpeners.Detail)
        return;
    if (!stockId.isEmpty() && FOpeners.SetDetailStock)
        FOpeners.SetDetailStock(stockId);
    if (!FOpeners.Detail->isVisible())
        ShowAndRaise(FOpeners.Detail);
}

// Related stocks and the survey are about a security; without one the user
// is offered the stock search instead.
void TFMain::OpenForStock(const std::function<void(const QString&)>& open, const QString& stockId) {
    if (stockId.isEmpty())
        ToggleWindow(FOpeners.StockSearch);
    else if (open)
        open(stockId);
}

void TFMain::BuildMainPopupMenu() {
    FMenu->clear();
    for (QMenu* sub : FMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
    QMenu* m = FMenu;
    const TMainOpeners& o = FOpeners;
    const auto forCurrent = [this](const std::function<void(const QString&)>& fn) -> std::function<void()> {
        if (!fn)
            return {};
        return [this, fn] { fn(CurrentStock()); };
    };
    const auto onModel = [this](std::function<void(TStockGridModel&)> fn) -> std::function<void()> {
        return [this, fn] {
            if (FModel)
                fn(*FModel);
        };
    };

    AddItem(m, "popSetForm", QStringLiteral("界面设置"), o.ShowSettings);
    AddItem(m, "popRemind", QStringLiteral("提醒设置"), forCurrent(o.ShowRemind));
    AddItem(m, "popStockPro", QStringLiteral("成本/盈利"), forCurrent(o.ShowStockPro));
    m->addSeparator();
    AddItem(m, "popStockSelection", QStringLiteral("选股器"), o.ShowStockSelection);
    AddItem(m, "popPools", QStringLiteral("股票池"), o.ShowPools);
    m->addSeparator();
    AddItem(m, "popAddSelfStock", QStringLiteral("添加自选股 ALT+A"), Toggles(o.StockSearch));
    AddItem(m, "mnDelSelfStock", QStringLiteral("删除自选股 Delete"),
            onModel([](TStockGridModel& g) { g.DelSelfStock(g.GetCurStock()); }));
    QMenu* bkMenu = NewSubMenu(m, "N6", QStringLiteral("板块操作"));
    if (o.AskBKName) {
        AddItem(bkMenu, "popAddType", QStringLiteral("添加板块"), [this] {
            const QString name = FOpeners.AskBKName(QString()).trimmed();
            if (FModel && !name.isEmpty())
                FModel->AddBK(name, true);
        });
        AddItem(bkMenu, "popEditBK", QStringLiteral("编辑板块"), [this] {
            if (!FModel)
                return;
            const QString name = FOpeners.AskBKName(FModel->GetCurBKName()).trimmed();
            if (!name.isEmpty())
                FModel->UpdateBKName(name);
        });
    }
    if (o.ChooseMoveTarget)
        AddItem(bkMenu, "popDelType", QStringLiteral("删除板块"),
                onModel([](TStockGridModel& g) { g.DelBK(g.GetCurBK(), true); }));
    AddSubMenu(m, bkMenu);
    m->addSeparator();
    AddItem(m, "popExpandBK", QStringLiteral("+展开所有板块(Ctrl+E)"),
            onModel([](TStockGridModel& g) { g.ExpandBK(true); }));
    AddItem(m, "popCloseBK", QStringLiteral("-收缩所有板块(Ctrl+C)"),
            onModel([](TStockGridModel& g) { g.ExpandBK(false); }));
    AddItem(m, "popShowBKTitle", QStringLiteral("显示板块标题(Ctrl+S)"),
            onModel([](TStockGridModel& g) { g.SetShowBKTitle(true); }));
    AddItem(m, "popHideBKTitle", QStringLiteral("隐藏板块标题(Ctrl+H)"),
            onModel([](TStockGridModel& g) { g.SetShowBKTitle(false); }));
    m->addSeparator();
    AddItem(m, "popReflesh", QStringLiteral("刷新"), [this] { ManualRefresh(); });
    AddViewItems(m);
    m->addSeparator();
    AddItem(m, "popMsgBox", QStringLiteral("消息盒子 ALT+W"), Shows(o.MsgList));
    QMenu* schemes = NewSubMenu(m, "N12", QStringLiteral("切换显示字段方案"));
    for (int n = 0; n < 3; ++n) {
        const QByteArray name = "popShowFieldTypw" + QByteArray::number(n + 1);
        AddItem(schemes, name.constData(), QStringLiteral("显示字段方案%1 Ctrl+%1").arg(n + 1),
                [this, n] { SwitchShowFieldType(n); });
    }
    AddSubMenu(m, schemes);
    m->addSeparator();
    AddItem(m, "popShowTitle", QStringLiteral("显示/隐藏 标题Ctrl+T"),
            onModel([](TStockGridModel& g) { g.SetShowTitle(!g.ShowTitle()); }));
    AddItem(m, "popSHowHideForm", QStringLiteral("隐藏窗口ALT+Z(或中间键)"), [this] { hide(); });
    m->addSeparator();
    QMenu* custom = NewSubMenu(m, "popCus", QStringLiteral("定制功能"));
    AddItem(custom, "popFirstTopValue", QStringLiteral("查询股票第一次到达阀值的时间 (Ctrl+1)"),
            Shows(o.FirstTouch));
    QMenu* data = NewSubMenu(custom, "N5", QStringLiteral("数据"));
    AddItem(data, "popExportSelfStock", QStringLiteral("导出自选股"), [this] { ExportSelfStock(); });
    AddItem(data, "PopInPutSelfStock", QStringLiteral("导入自选股"), [this] { ImportSelfStock(); });
    AddSubMenu(custom, data);
    AddItem(custom, "popAllYD", QStringLiteral("全天异动明细 Ctrl+Y"), Shows(o.AllYD));
    AddSubMenu(m, custom);
    AddHelpItems(m);
    m->addSeparator();
    AddItem(m, "popExit", QStringLiteral("退出ALT+Q"), [this] { CloseMain(); });
}

void TFMain::AddViewItems(QMenu* m) {
    const TMainOpeners& o = FOpeners;
    QMenu* view = NewSubMenu(m, "N4", QStringLiteral("查看"));
    if (o.ShowSurvey)
        AddItem(view, "popStockSurvey", QStringLiteral("查看个股概况 Ctrl+V(或F10)"),
                [this] { OpenForStock(FOpeners.ShowSurvey, CurrentStock()); });
    if (o.ShowRelated)
        AddItem(view, "popXG", QStringLiteral("个股相关联想 Ctrl+X"),
                [this] { OpenForStock(FOpeners.ShowRelated, CurrentStock()); });
    if (o.Detail)
        AddItem(view, "popDetailInfo", QStringLiteral("个股即时行情明细 ALT+X"), [this] { OpenDetail({}); });
    if (o.ShowChart) {
        const auto chart = [this](const QString& mode) {
            return [this, mode] {
                const QString id = CurrentStock();
                if (!id.isEmpty())
                    FOpeners.ShowChart(id, mode);
            };
        };
        AddItem(view, "popTimeMap", QStringLiteral("分时图 Ctrl+左键"), chart(QStringLiteral("T")));
        AddItem(view, "popKMap", QStringLiteral("K线图  Shift+左键"), chart(QStringLiteral("D")));
    }
    AddItem(view, "popBK", QStringLiteral("板块排行 ALT+C"), Shows(o.BK));
    AddItem(view, "popUnUnusual", QStringLiteral("盘口异动 ALT+V"), ShowsWhenHidden(o.Unusual));
    AddItem(view, "popAList", QStringLiteral("A股涨跌龙虎榜 ALT+B"), ShowsWhenHidden(o.AList));
    AddItem(view, "popOverallView", QStringLiteral("全景信息ALT+S"), Toggles(o.OverallView));
    AddSubMenu(m, view);
}

void TFMain::AddHelpItems(QMenu* m) {
    QMenu* help = NewSubMenu(m, "N8", QStringLiteral("帮助"));
    AddItem(help, "popHelp", QStringLiteral("帮助"), [this] { OpenHelpDoc(true); });
    AddItem(help, "popVerInfo", QStringLiteral("版本信息"), [this] { OpenHelpDoc(false); });
    AddItem(help, "popkey", QStringLiteral("快捷键"), [this] { ShowShortcutHelp(); });
    AddItem(help, "popAbout", QStringLiteral("关于"), [this] { ShowAbout(); });
    AddItem(help, "popLog", QStringLiteral("运行日志"), Shows(FOpeners.RunLog));
    AddSubMenu(m, help);
    m->addSeparator();
    AddItem(m, "popDownSoft", QStringLiteral("从官网下载本软件"), [] {
        InfoMsgBox(
            QStringLiteral("本软件可从官网 %1 下载，也可在%2获取").arg(MakerHomePage(), MakerSupportGroup()));
    });
    AddItem(m, "popPellucidHome", QStringLiteral("访问官网"), [] {
        if (!OpenUrl(QUrl(MakerHomePage())))
            InfoMsgBox(QStringLiteral("无法打开官网 %1").arg(MakerHomePage()));
    });
}
