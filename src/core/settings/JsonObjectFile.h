#pragma once
// An object's properties (Q_PROPERTY) stored as one JSON object in a file,
// as Para.ini and StockPoolPara.ini are.

#include <QString>

class QObject;

// Sets every writable property of the object's own classes (not QObject's
// objectName) from the member of the same name (letter case ignored).
// A missing or unreadable file, or a member whose value does not convert to
// the property's type, leaves the object (or that property) unchanged.
// Returns whether the file held a JSON object.
bool LoadObjectFromJsonFile(QObject* object, const QString& file);

// Writes those properties as one compact UTF-8 JSON object, replacing the
// file as a whole and flushing it to disk. False when it could not be written.
bool SaveObjectToJsonFile(const QObject* object, const QString& file);
