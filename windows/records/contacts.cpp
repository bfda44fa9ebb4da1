#include "windows/records/contacts.h"

#include "functions/words.h"
#include "runtime/storage/database.h"

namespace records {

bool addContactUnlessKnown(Database& database, const Contact& contact)
{
    const Records known = database.select("select 1 from tel where name = ? limit 1", {contact.name});
    if (known.failed || !known.empty())
        return !known.failed;
    return database.insert("tel", {
                                      {"sx", f_sx(contact.name)},
                                      {"name", contact.name},
                                      {"gx", contact.relation},
                                      {"qh", contact.areaCode},
                                      {"tel1", contact.telephone},
                                      {"email1", contact.email},
                                      {"postcode", contact.postcode},
                                      {"adds", contact.address},
                                  });
}

} // namespace records
