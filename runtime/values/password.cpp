#include "runtime/values/password.h"

#include <sodium.h>
#include <stdexcept>

QString hashPassword(const QString& password)
{
    if (password.isEmpty())
        return "";
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str_alg(hash, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
               != 0)
        throw std::runtime_error("内存不足，无法处理密码");
    return hash;
}

bool matchesHash(const QString& password, const QString& hash)
{
    if (hash.isEmpty())
        return password.isEmpty();
    const QByteArray bytes = password.toUtf8();
    return sodium_init() >= 0 && crypto_pwhash_str_verify(hash.toUtf8(), bytes.data(), bytes.size()) == 0;
}
