/*
 * Loads and saves the chart settings as one JSON object built from the class's own properties. It
 * remembers the text last read or written, so a save with nothing changed is skipped.
 */
#include "core/charts/IniPara.h"

#include "core/AppGlobals.h"
#include "core/settings/AtomicFile.h"
#include "core/settings/JsonObjectFile.h"

#include <QFileInfo>
#include <QMetaProperty>

bool TIniPara::Load(const QString& file) {
    // Cleared first, so after a missing or failed read nothing counts as already on disk.
    FFileJson.clear();
    if (!QFileInfo::exists(file)) {
        FWritable = true;
        return true;
    }
    FWritable = LoadObjectFromJsonFile(this, file);
    if (FWritable)
        FFileJson = ToJson();
    return FWritable;
}

bool TIniPara::Save(const QString& file) {
    if (!FWritable)
        return false;
    const QByteArray json = ToJson();
    // The file must also still exist, so a deleted file is written again even when nothing
    // changed.
    if (json == FFileJson && QFileInfo::exists(file))
        return true;
    if (!SaveFileReportingFailure(file, json))
        return false;
    FFileJson = json;
    return true;
}

// QJsonObject sorts its members by name; the file keeps declaration order.
QByteArray TIniPara::ToJson() const {
    QByteArray out("{");
    const QMetaObject* meta = metaObject();
    // Starts past QObject's own properties, so objectName is never written.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += p.name();
        out += "\":";
        const QVariant v = p.read(this);
        // Booleans are written as true or false, and every other property is written through
        // toInt.
        if (v.typeId() == QMetaType::Bool)
            out += v.toBool() ? "true" : "false";
        else
            out += QByteArray::number(v.toInt());
    }
    out += '}';
    return out;
}

TIniPara& ProgramIniPara() {
    static TIniPara para;
    return para;
}

QString IniParaFile() {
    return DataFile(QStringLiteral("Para.ini"));
}
