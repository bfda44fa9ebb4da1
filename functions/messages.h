#pragma once

#include <QString>

// Messages by code, from the table `errcode`. `icon` is "in", "q", "ex" or "s"; any other text shows none.

int f_msgbox(const QString& title, const QString& code, const QString& icon);
/// Puts the code in front of the text, and below it why the last statement failed.
int f_dbmsgbox(const QString& title, const QString& code, const QString& icon);
int f_helpmsg(const QString& code);
