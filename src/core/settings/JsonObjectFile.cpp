/*
 * Copies an object's Qt properties to and from one JSON object in a file. Both directions walk the
 * same properties. Loading looks each property up by name, exact spelling first, and converts the
 * JSON value to the property's type before writing it. Saving puts every property's current value
 * into one compact document.
 */
#include "core/settings/JsonObjectFile.h"

#include "core/settings/AtomicFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QObject>

namespace {
// Properties declared by QObject itself (objectName) are not stored.
template <typename Visit> void ForEachStoredProperty(const QObject* object, Visit visit) {
    const QMetaObject* meta = object->metaObject();
    // Starting at QObject's own property count skips objectName but keeps the properties of every
    // class between QObject and the object's class.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        visit(meta->property(i));
}

QJsonValue MemberIgnoringCase(const QJsonObject& json, const QString& name) {
    // An exact match wins; failing that, the first member whose name differs only in letter case.
    // Undefined means no member matched.
    const auto exact = json.constFind(name);
    if (exact != json.constEnd())
        return *exact;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}
} // namespace

bool LoadObjectFromJsonFile(QObject* object, const QString& file) {
    QFile in(file);
    if (!object || !in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return false;
    const QJsonObject json = doc.object();
    ForEachStoredProperty(object, [&](const QMetaProperty& property) {
        const QJsonValue value = MemberIgnoringCase(json, QString::fromLatin1(property.name()));
        if (value.isUndefined() || value.isNull() || !property.isWritable())
            return;
        QVariant variant = value.toVariant();
        // A null member, or a value that cannot convert (text into an int property, say), leaves
        // the property as it was.
        if (variant.convert(property.metaType()))
            property.write(object, variant);
    });
    return true;
}

bool SaveObjectToJsonFile(const QObject* object, const QString& file) {
    if (!object)
        return false;
    QJsonObject json;
    ForEachStoredProperty(object, [&](const QMetaProperty& property) {
        json.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(property.read(object)));
    });
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return SaveFileReportingFailure(file, bytes);
}
