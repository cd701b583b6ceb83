#pragma once
// Pinyin initials of the security names the simulated market serves, as the
// search services give them: one capital per Chinese character, letters and
// digits kept (upper case), every other sign dropped. 浦发银行 -> PFYH,
// 沪深300 -> HS300, *ST美丽 -> STML.

#include <QString>

namespace marketsim {

QString PinyinInitials(const QString& name);
// True when the table knows the character; every Chinese character of a
// served name must be known.
bool HasPinyinInitial(QChar c);

} // namespace marketsim
