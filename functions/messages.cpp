#include "functions/messages.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/fields.h"
#include "runtime/storage/database.h"

#include <QLabel>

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

QString messageWithCode(const QString& code)
{
    const Message message = lookUp(code, "E00000");
    return '[' + message.code + "] " + message.text;
}

int f_helpmsg(const QString& code)
{
    showMessage("帮助", lookUp(code, "H00000").text);
    return 0;
}

namespace {

/// The label of a field, as it shows beside it, without its marks.
QString labelOf(const QWidget* field)
{
    for (const QLabel* label : field->window()->findChildren<QLabel*>()) {
        if (label->buddy() == field)
            return label->text().remove(u'&').remove(u'*').remove(u':').remove(u'：').trimmed();
    }
    return {};
}

} // namespace

void refuseEntry(QWidget* field, const QString& why)
{
    const QString label = labelOf(field);
    sqlca.setError((label.isEmpty() ? QString("这里") : "“" + label + "”") + why);
    f_dbmsgbox("错误", "E00100", "s");
    field->setFocus();
}

bool refusesUnreadable(const QList<TextField*>& fields)
{
    const auto unreadable =
        std::ranges::find_if(fields, [](const TextField* field) { return field && !field->refusal().isEmpty(); });
    if (unreadable == fields.end())
        return false;
    refuseEntry(*unreadable, (*unreadable)->refusal());
    return true;
}
