#pragma once
// How users reach the maker: home page, support address and support group,
// from config.ini section "About" (keys "HomePage", "Email", "SupportGroup"),
// so a distributor can point them at its own places without a new build.

#include <QString>

QString MakerHomePage();
QString MakerEmail();
QString MakerSupportGroup();
// The subject of a mail started from the About window.
QString MakerMailSubject();
