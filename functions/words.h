#pragma once

#include "runtime/values/decimal.h"

/// A number in Chinese capital numerals: for `cntype` 0 as yuan, to the fen; otherwise as a plain number.
/// Without a number it gives the empty text, for yuan after a message.
QString f_rmb(const std::optional<Decimal>& number, int cntype);

/// The pinyin initials of a name, in capitals: 张三 gives ZS. ASCII is kept; what is not in GB2312 is left out.
QString f_sx(const QString& as_inputstring);

/// Scrambles bytes; a second time gives them back. It hides nothing, and is not for passwords.
QByteArray f_jm(QByteArray a_str);
