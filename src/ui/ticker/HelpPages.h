#pragma once
// The pages of the shortcut help: each lists the keys and mouse actions of one
// window. Global hot keys are shown as they are set in config.ini [HotKey].

#include <QList>
#include <QString>

struct THelpLine {
    QString Keys;
    QString Description;
};

struct THelpPage {
    QString Title;
    QList<THelpLine> Lines;
};

// "先会用这几个操作", "主界面", "个股详情", "板块排行界面", "板块股票界面".
QList<THelpPage> ShortcutHelpPages();
