#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

/// What the user's programs share whichever folder they run on: named values under keys, kept in one file under
/// $XDG_CONFIG_HOME. The empty name is a key's default value.
namespace registry {

struct Entry {
    QString key;
    QString name;
    std::variant<QString, quint32> value;
};

/// Writes all the entries or none, and leaves the others as they are.
[[nodiscard]] bool write(const std::vector<Entry>& entries);
std::optional<QString> text(const QString& key, const QString& name);
std::optional<quint32> number(const QString& key, const QString& name);

} // namespace registry
