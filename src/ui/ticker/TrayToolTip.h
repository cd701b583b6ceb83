#pragma once
// The tray icon's tooltip: the window's title and, while anything is held,
// the day's profit and the market value of the whole holding.

#include <QString>

struct TPortfolio;

QString TrayToolTip(const QString& title, const TPortfolio& holding);
