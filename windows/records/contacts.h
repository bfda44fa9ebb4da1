#pragma once

#include <QString>

class Database;

namespace records {

struct Contact {
    QString name;
    QString relation;
    QString areaCode;
    QString telephone;
    QString email;
    QString postcode;
    QString address;
};

/// Adds a contact, with the name's initials, unless someone of that name is in the address book. It belongs in the
/// caller's transaction. False if reading or writing failed.
[[nodiscard]] bool addContactUnlessKnown(Database& database, const Contact& contact);

} // namespace records
