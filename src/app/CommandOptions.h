#pragma once
// The options every data command takes.

#include <QString>
#include <QStringList>

// "--data-dir DIR" and "--json" of the argument list at i; true when args[i]
// was one of them (i then points at its last word). Sets error on a bad value.
bool TakeCommonOption(const QStringList& args, int& i, QString& dataDir, bool& json, QString& error);
