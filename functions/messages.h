#pragma once

#include <QList>
#include <QString>

class QWidget;
class TextField;

// Messages by code, from the table `errcode`. `icon` is "in", "q", "ex" or "s"; any other text shows none.

int f_msgbox(const QString& title, const QString& code, const QString& icon);
/// Puts the code in front of the text, and below it why the last statement failed.
int f_dbmsgbox(const QString& title, const QString& code, const QString& icon);
int f_helpmsg(const QString& code);
/// The text of a message, "[E02011] 支取或清户日期不能早于起息日。", for a box that says more below it.
QString messageWithCode(const QString& code);

/// Refuses the first of the fields whose text is no value of its kind: some digits of a day, a time or a moment but
/// not all, or a text that is no number where a number belongs. One box in every window, E00100 with the field and
/// the reason below, and the focus to that field. Fields that are null are passed by. Says whether it refused one.
bool refusesUnreadable(const QList<TextField*>& fields);
/// That box, for a field of another kind: a term that is not in its list, say.
void refuseEntry(QWidget* field, const QString& why);
