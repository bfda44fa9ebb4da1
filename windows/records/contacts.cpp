#include "windows/records/contacts.h"

#include "functions/words.h"
#include "runtime/storage/database.h"
#include "runtime/values/text.h"

namespace records {

bool addContactUnlessKnown(Database& database, const Contact& contact)
{
    // A name is looked up and stored without the blanks at its edges, so that one typed with them is no second one.
    const QString name = trimBlanks(contact.name);
    const Records known = database.select("select 1 from tel where trim(name, ' ') = ? limit 1", {name});
    if (known.failed || !known.empty())
        return !known.failed;
    return database.insert("tel", {
                                      {"sx", f_sx(name)},
                                      {"name", name},
                                      {"gx", contact.relation},
                                      {"qh", contact.areaCode},
                                      {"tel1", contact.telephone},
                                      {"email1", contact.email},
                                      {"postcode", contact.postcode},
                                      {"adds", contact.address},
                                  });
}

} // namespace records
