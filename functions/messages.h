#pragma once

#include <QString>

#include <initializer_list>

class TextField;

// Messages by code, from the table `errcode`. `icon` is "in", "q", "ex" or "s"; any other text shows none.

int f_msgbox(const QString& title, const QString& code, const QString& icon);
/// Puts the code in front of the text, and below it why the last statement failed.
int f_dbmsgbox(const QString& title, const QString& code, const QString& icon);
int f_helpmsg(const QString& code);

/// Refuses the first of the fields that holds some digits of a day, a time or a moment but not all: E00100, and the
/// focus to that field. Says whether it refused one.
bool refusesIncomplete(std::initializer_list<TextField*> fields);
