#include "runtime/shell/line_breaks.h"

#include <algorithm>

namespace {

// Invisible marks: a line may break here, and may not.
constexpr QChar mayBreak(0x200B);
constexpr QChar mayNotBreak(0x2060);

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isClosing(QChar c)
{
    return QStringView(u"”’」』）》。，！？").contains(c);
}

} // namespace

QString steerBreaks(const QString& text)
{
    QString steered;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QStringView word = QStringView(text).sliced(start, end - start);
        const bool isPath = std::ranges::any_of(word, isSeparator);
        for (qsizetype i = 0; i < word.size(); ++i) {
            steered += word[i];
            if (isPath && i + 1 < word.size() && !word[i].isHighSurrogate())
                steered += isSeparator(word[i]) && !isSeparator(word[i + 1]) ? mayBreak : mayNotBreak;
        }
        for (; end < text.size() && text[end].isSpace(); ++end) {
            const bool closes = end + 1 < text.size() && isClosing(text[end + 1]);
            steered += text[end] == u' ' && closes ? QChar(QChar::Nbsp) : text[end];
        }
        start = end;
    }
    return steered;
}

QString withoutMarks(QString text)
{
    return text.remove(mayBreak).remove(mayNotBreak).replace(QChar::Nbsp, u' ');
}
