#include "functions/messages.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/fields.h"
#include "runtime/storage/database.h"

namespace {

struct Message {
    QString code;
    QString text;
};

Message lookUp(const QString& code, const QString& fallback)
{
    // The look-up may fail for the very reason that is about to be reported; that one is to stand.
    const QString cause = sqlca.error();
    const auto rowsOf = [](const QString& ecode) {
        return sqlca.select("select etext from errcode where ecode = ?", {ecode});
    };
    const Records rows = rowsOf(code);
    const bool isUnknown = rows.empty() && !rows.failed;
    const Message message =
        isUnknown ? Message{fallback, rowsOf(fallback).value().text()} : Message{code, rows.value().text()};
    if (!cause.isEmpty())
        sqlca.setError(cause);
    return message;
}

Icon iconOf(const QString& letters)
{
    static const QHash<QString, Icon> icons{
        {"in", Icon::Information}, {"q", Icon::Question}, {"ex", Icon::Exclamation}, {"s", Icon::Stop}};
    return icons.value(letters, Icon::None);
}

} // namespace

int f_msgbox(const QString& title, const QString& code, const QString& icon)
{
    // While the table of messages cannot be read, the code at least says what happened. A failure that this reports
    // has been told, and its cause belongs to no later message.
    const QString text = lookUp(code, "E00000").text;
    const QString cause = sqlca.takeError();
    showMessage(title, text.isEmpty() ? '[' + code + "] " + cause : text, iconOf(icon));
    return 0;
}

int f_dbmsgbox(const QString& title, const QString& code, const QString& icon)
{
    const Message message = lookUp(code, "E00000");
    showMessage(title, '[' + message.code + "] " + message.text + '\n' + sqlca.takeError(), iconOf(icon));
    return 0;
}

int f_helpmsg(const QString& code)
{
    showMessage("帮助", lookUp(code, "H00000").text);
    return 0;
}

bool refusesIncomplete(std::initializer_list<TextField*> fields)
{
    const auto incomplete = std::ranges::find_if(fields, &TextField::isIncomplete);
    if (incomplete == fields.end())
        return false;
    f_dbmsgbox("错误", "E00100", "s");
    (*incomplete)->setFocus();
    return true;
}
