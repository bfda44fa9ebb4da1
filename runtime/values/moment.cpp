#include "runtime/values/moment.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype dayLength = 10;

} // namespace

std::optional<Moment> Moment::parse(QStringView text)
{
    static const QRegularExpression pattern(R"(^(\d{4}-\d\d-\d\d)(?: +(\d\d:\d\d(?::\d\d)?))?\z)");
    const QRegularExpressionMatch parts = pattern.match(text.toString());
    if (!parts.hasMatch())
        return std::nullopt;
    Moment moment;
    moment.m_day = QDate::fromString(parts.captured(1), Qt::ISODate);
    // Not as ISO 8601 reads it, which takes 24:00 for the midnight that ends the day.
    if (parts.hasCaptured(2))
        moment.m_time = QTime::fromString(parts.captured(2), parts.capturedLength(2) == 5 ? "HH:mm" : "HH:mm:ss");
    if (!moment.m_day.isValid() || (moment.m_time && !moment.m_time->isValid()))
        return std::nullopt;
    return moment;
}

QString Moment::text() const
{
    const QString day = m_day.toString(Qt::ISODate);
    return m_time ? day + "  " + m_time->toString("HH:mm:ss") : day;
}

void Moment::orderable(std::string_view text, std::string& into)
{
    into.assign(text);
    if (into.size() > dayLength && into[dayLength] == ' ') {
        const size_t time = into.find_first_not_of(' ', dayLength);
        into.erase(dayLength + 1, (time == std::string::npos ? into.size() : time) - dayLength - 1);
    }
}

QString Moment::orderable(const QString& column)
{
    return QString("iif(substr(%1, 11, 1) = ' ', substr(%1, 1, 11) || ltrim(substr(%1, 11)), %1)").arg(column);
}
