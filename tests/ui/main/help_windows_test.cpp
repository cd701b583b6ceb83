// The shortcut help and the About window.
#include "MainTestSupport.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "ui/ticker/About.h"
#include "ui/ticker/Help.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Uses the main-window fixture for its private data directory, settings and message-box recording.
class HelpWindowsTest : public MainWindowTest {};

TEST_F(HelpWindowsTest, ShortcutHelpListsTheConfiguredKeysPageByPage) {
    // The main key is written before the window is built because the first table row is expected
    // to show it, rendered as upper-case words joined by " + ".
    IniWriteString(ConfigIniFile(), "HotKey", "hkMain", "Ctrl+Shift+K");
    TFHelp help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("快捷键"));
    QTabWidget* pages = help.Pages();
    const QStringList titles{"先会用这几个操作", "主界面", "个股详情", "板块排行界面", "板块股票界面"};
    ASSERT_EQ(pages->count(), titles.size());
    for (int i = 0; i < pages->count(); ++i) {
        EXPECT_EQ(pages->tabText(i), titles[i]);
        auto* table = qobject_cast<QTableWidget*>(pages->widget(i));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->columnCount(), 2);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("快捷键"));
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("快捷键描述"));
        EXPECT_GT(table->rowCount(), 3);
    }
    auto* first = qobject_cast<QTableWidget*>(pages->widget(0));
    EXPECT_EQ(first->item(0, 0)->text(), QStringLiteral("CTRL + SHIFT + K"));
    EXPECT_EQ(first->item(0, 1)->text(), QStringLiteral("打开/隐藏主界面"));

    // Another page is selected before showing, so the check that show returns to page 0 actually
    // tests something.
    pages->setCurrentIndex(3);
    help.show();
    EXPECT_EQ(pages->currentIndex(), 0) << "showing opens the first page";
    help.SetWelcome(true);
    EXPECT_TRUE(help.windowTitle().startsWith(QStringLiteral("欢迎新用户")));
}

TEST_F(HelpWindowsTest, ExecReturnsWhenEscClosesTheWindow) {
    TFHelp help;
    // A zero-delay timer fires only after exec has started its event loop, so the Escape release
    // reaches the open window and exec can return instead of blocking the test.
    QTimer::singleShot(0, &help, [&] { QTest::keyRelease(&help, Qt::Key_Escape); });
    help.exec();
    EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpWindowsTest, AboutShowsVersionAndTheConfiguredHomePage) {
    // The home page is written before TFAbout is constructed, and the label is expected to contain
    // it.
    IniWriteString(ConfigIniFile(), "About", "HomePage", "https://quotes.example.net/vantelo");
    TFAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
    auto* version = about.findChild<QLabel*>("lblVersion");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), QStringLiteral("V14.7"));
    auto* home = about.findChild<QLabel*>("home");
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->text().contains("https://quotes.example.net/vantelo"));
}
