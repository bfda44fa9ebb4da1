#include "host/users.h"

#include "runtime/storage/database.h"
#include "runtime/values/password.h"

namespace users {
namespace {

bool isAdministrator(Database& database, const QString& name)
{
    const std::optional<User> user = find(database, name);
    return user && user->rights == Administrator;
}

/// Runs one statement, and keeps its outcome only if an administrator is left.
std::optional<Refusal> write(Database& database, const QString& sql, const Values& parameters)
{
    Transaction transaction(database);
    if (!database.change(sql, parameters))
        return Refusal::NotStored;
    if (database.select("select 1 from users where qx = 0").empty())
        return Refusal::LastAdministrator;
    return transaction.commit() ? std::nullopt : std::optional(Refusal::NotStored);
}

} // namespace

QStringList names(Database& database)
{
    return database.distinct("users", "name");
}

std::optional<User> find(Database& database, const QString& name)
{
    const Value rights = database.select("select qx from users where name = ?", {name}).value();
    return rights.isNull() ? std::nullopt : std::optional(User{name, rights == 0 ? Administrator : Ordinary});
}

std::optional<User> soleUserWithoutPassword(Database& database)
{
    const std::optional<Record> only = database.select("select name, pwd from users").single();
    return only && (*only)["pwd"] == "" ? find(database, (*only)["name"].text()) : std::nullopt;
}

std::optional<User> authenticate(Database& database, const QString& name, const QString& password)
{
    const Value hash = database.select("select pwd from users where name = ?", {name}).value();
    return !hash.isNull() && matchesHash(password, hash.text()) ? find(database, name) : std::nullopt;
}

std::optional<Refusal> changeOwnPassword(Database& database, const QString& name, const QString& oldPassword,
                                         const QString& newPassword)
{
    if (!authenticate(database, name, oldPassword))
        return Refusal::WrongPassword;
    return write(database, "update users set pwd = ? where name = ?", {hashPassword(newPassword), name});
}

std::optional<Refusal> add(Database& database, const QString& by, const User& user, const QString& password)
{
    if (!isAdministrator(database, by))
        return Refusal::NotAllowed;
    if (user.name.isEmpty())
        return Refusal::NoName;
    if (find(database, user.name))
        return Refusal::NameTaken;
    return write(database, "insert into users values (?, ?, ?)", {user.name, hashPassword(password), int(user.rights)});
}

std::optional<Refusal> refusalOfChange(Database& database, const QString& by, const User& user,
                                       const std::optional<QString>& password)
{
    if (!isAdministrator(database, by))
        return Refusal::NotAllowed;
    if (!find(database, user.name))
        return Refusal::NoSuchUser;
    if (password && user.name == by)
        return Refusal::OwnAccount;
    if (user.rights != Administrator
        && database.select("select 1 from users where qx = 0 and name <> ?", {user.name}).empty())
        return Refusal::LastAdministrator;
    return std::nullopt;
}

std::optional<Refusal> change(Database& database, const QString& by, const User& user,
                              const std::optional<QString>& password)
{
    if (const std::optional<Refusal> refusal = refusalOfChange(database, by, user, password))
        return refusal;
    return write(database, "update users set qx = ?, pwd = ifnull(?, pwd) where name = ?",
                 {int(user.rights), password ? Value(hashPassword(*password)) : Value(), user.name});
}

std::optional<Refusal> remove(Database& database, const QString& by, const QString& name)
{
    if (!isAdministrator(database, by))
        return Refusal::NotAllowed;
    if (!find(database, name))
        return Refusal::NoSuchUser;
    if (name == by)
        return database.select("select 1 from users where qx = 0").size() > 1 ? Refusal::OwnAccount
                                                                              : Refusal::LastAdministrator;
    return write(database, "delete from users where name = ?", {name});
}

} // namespace users
