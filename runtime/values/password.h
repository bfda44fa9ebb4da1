#pragma once

#include <QString>

/// A salted Argon2id hash, in the text form that carries its own parameters. The empty password gives the empty text.
QString hashPassword(const QString& password);
bool matchesHash(const QString& password, const QString& hash);
