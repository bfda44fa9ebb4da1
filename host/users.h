#pragma once

#include <QStringList>

#include <optional>

class Database;

namespace users {

/// The values of `gi_qx`.
enum Rights { Administrator = 0, Ordinary = 1 };

struct User {
    QString name;
    Rights rights;
};

enum class Refusal {
    NotAllowed,
    NoName,
    NameTaken,
    NoSuchUser,
    WrongPassword,
    LastAdministrator,
    OwnAccount,
    NotStored
};

QStringList names(Database& database);
std::optional<User> find(Database& database, const QString& name);
/// The user who needs no login: the only one, and without a password.
std::optional<User> soleUserWithoutPassword(Database& database);
std::optional<User> authenticate(Database& database, const QString& name, const QString& password);

[[nodiscard]] std::optional<Refusal> changeOwnPassword(Database& database, const QString& name,
                                                       const QString& oldPassword, const QString& newPassword);

// `by` is who asks, and must be an administrator.

[[nodiscard]] std::optional<Refusal> add(Database& database, const QString& by, const User& user,
                                         const QString& password);
/// Why `change` would be refused, found without writing anything.
[[nodiscard]] std::optional<Refusal> refusalOfChange(Database& database, const QString& by, const User& user,
                                                     const std::optional<QString>& password);
/// Sets the rights, and the password of another user if one is given.
[[nodiscard]] std::optional<Refusal> change(Database& database, const QString& by, const User& user,
                                            const std::optional<QString>& password);
[[nodiscard]] std::optional<Refusal> remove(Database& database, const QString& by, const QString& name);

} // namespace users
