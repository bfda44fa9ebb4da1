#pragma once

#include "runtime/values/text.h"

#include <QStringList>

#include <set>

/// Every character of GB2312, in the order of its codes: those that GBK writes in its rows, but the few that GBK
/// added there.
inline const QStringList& gb2312Characters()
{
    static const QStringList characters = [] {
        const auto addedByGbk = [](int code) {
            return (code >= 0xA2A1 && code <= 0xA2AA) || code == 0xA2E3 || (code >= 0xA6E0 && code <= 0xA6F5)
                   || (code >= 0xA8BB && code <= 0xA8C0);
        };
        QStringList found;
        for (int lead = 0xA1; lead <= 0xF7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const QByteArray code = QByteArray(1, char(lead)) + char(trail);
                const QString character = gbk::decode(code).value();
                const bool isPrivate = character[0].unicode() >= 0xE000 && character[0].unicode() <= 0xF8FF;
                if (!isPrivate && !addedByGbk(lead << 8 | trail))
                    found += character;
            }
        }
        return found;
    }();
    return characters;
}

/// Every character of GBK's codes of two bytes, GB2312's among them, in the order of its codes.
inline const QStringList& gbkCharacters()
{
    static const QStringList characters = [] {
        QStringList found;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const std::optional<QString> character = gbk::decode(QByteArray(1, char(lead)) + char(trail));
                const bool isPrivate =
                    character && character->at(0).unicode() >= 0xE000 && character->at(0).unicode() <= 0xF8FF;
                if (trail != 0x7F && character && character->size() == 1 && !isPrivate)
                    found += *character;
            }
        }
        return found;
    }();
    return characters;
}

/// Every hanzi of GBK that GB2312 has not, in the order of its codes: the traditional forms among them, as 張 and 強.
inline const QStringList& hanziBeyondGb2312()
{
    static const QStringList characters = [] {
        const QStringList& common = gb2312Characters();
        const std::set<QString> inGb2312(common.begin(), common.end());
        QStringList found;
        for (const QString& character : gbkCharacters()) {
            const char16_t c = character[0].unicode();
            if (c >= 0x4E00 && c <= 0x9FFF && !inGb2312.contains(character))
                found += character;
        }
        return found;
    }();
    return characters;
}
