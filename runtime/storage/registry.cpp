#include "runtime/storage/registry.h"

#include "runtime/storage/files.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace registry {
namespace {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/velmora/registry.json";
}

QJsonObject load()
{
    return QJsonDocument::fromJson(readFile(path()).value_or("")).object();
}

QJsonValue lookUp(const QString& key, const QString& name)
{
    return load().value(key).toObject().value(name);
}

} // namespace

bool write(const std::vector<Entry>& entries)
{
    const QJsonObject before = load();
    QJsonObject keys = before;
    for (const Entry& entry : entries) {
        QJsonObject values = keys.value(entry.key).toObject();
        const auto* text = std::get_if<QString>(&entry.value);
        values[entry.name] = text ? QJsonValue(*text) : QJsonValue(qint64(std::get<quint32>(entry.value)));
        keys[entry.key] = values;
    }
    return keys == before
           || (QDir().mkpath(QFileInfo(path()).path()) && writeFile(path(), QJsonDocument(keys).toJson()));
}

std::optional<QString> text(const QString& key, const QString& name)
{
    const QJsonValue value = lookUp(key, name);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<quint32> number(const QString& key, const QString& name)
{
    const QJsonValue value = lookUp(key, name);
    return value.isDouble() ? std::optional<quint32>(value.toInteger()) : std::nullopt;
}

} // namespace registry
