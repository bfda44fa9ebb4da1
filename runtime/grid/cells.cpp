#include "runtime/grid/cells.h"

#include "runtime/storage/statement.h"
#include "runtime/values/moment.h"
#include "runtime/values/text.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr size_t blockBytes = 256 * 1024;
using TextLength = quint32;

/// Appends eight bytes that order numbers as `memcmp` orders bytes.
void appendOrdered(std::string& key, quint64 bits)
{
    bits = qToBigEndian(bits);
    key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

/// The nearest double places a number among the others; the whole number tells apart those that share one.
void appendNumberKey(std::string& key, double nearest, qint64 whole)
{
    constexpr quint64 sign = quint64(1) << 63;
    const auto bits = std::bit_cast<quint64>(nearest + 0.0);
    appendOrdered(key, bits & sign ? ~bits : bits | sign);
    appendOrdered(key, quint64(whole) ^ sign);
}

/// "12", "-3" or "0.25": a number as a code or a count is written, with no more digits than a double holds exactly.
std::optional<double> plainNumber(std::string_view text)
{
    constexpr size_t mostDigits = 15;
    const size_t sign = text.starts_with('-') ? 1 : 0;
    const size_t point = text.find('.');
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string_view whole = text.substr(sign, point == text.npos ? text.npos : point - sign);
    const std::string_view fraction = point == text.npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() + fraction.size() > mostDigits || (point != text.npos && fraction.empty())
        || !std::ranges::all_of(whole, isDigit) || !std::ranges::all_of(fraction, isDigit))
        return std::nullopt;
    // Not by the C library, whose decimal point is the locale's.
    double number = 0, tail = 0, scale = 1;
    for (const char c : whole)
        number = number * 10 + (c - '0');
    for (const char c : fraction) {
        tail = tail * 10 + (c - '0');
        scale *= 10;
    }
    number += tail / scale;
    return sign ? -number : number;
}

bool isBlank(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c == ' '; });
}

} // namespace

const char* Cells::keep(std::string_view text)
{
    const size_t needed = sizeof(TextLength) + text.size();
    if (needed > m_freeBytes) {
        m_freeBytes = std::max(needed, blockBytes);
        m_free = m_blocks.emplace_back(std::make_unique_for_overwrite<char[]>(m_freeBytes)).get();
    }
    qToUnaligned(TextLength(text.size()), m_free);
    std::ranges::copy(text, m_free + sizeof(TextLength));
    m_freeBytes -= needed;
    return std::exchange(m_free, m_free + needed);
}

std::string_view Cells::kept(const char* text)
{
    return {text + sizeof(TextLength), qFromUnaligned<TextLength>(text)};
}

void Cells::append(const Values& values)
{
    for (Column& column : m_columns) {
        column.kinds.push_back(Kind::Null);
        column.contents.emplace_back();
    }
    for (size_t column = 0; column < std::min(values.size(), m_columns.size()); ++column)
        set(m_rowCount, int(column), values[column]);
    ++m_rowCount;
}

void Cells::append(const Statement& statement)
{
    for (int index = 0; Column & column : m_columns) {
        sqlite3_value* value = sqlite3_column_value(statement.handle(), index++);
        Kind kind = Kind::Null;
        Content content{};
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            kind = Kind::Whole;
            content.whole = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            kind = Kind::Ratio;
            content.ratio = sqlite3_value_double(value);
            break;
        default:
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            kind = Kind::Text;
            content.text = keep({text, size_t(sqlite3_value_bytes(value))});
        }
        column.kinds.push_back(kind);
        column.contents.push_back(content);
    }
    ++m_rowCount;
}

Value Cells::at(int row, int column) const
{
    const Content content = m_columns[column].contents[row];
    switch (m_columns[column].kinds[row]) {
    case Kind::Whole:
        return content.whole;
    case Kind::Ratio:
        return Value(content.ratio);
    case Kind::Text:
        return QString::fromUtf8(kept(content.text).data(), kept(content.text).size());
    default:
        return {};
    }
}

void Cells::set(int row, int column, const Value& value)
{
    Kind& kind = m_columns[column].kinds[row];
    Content& content = m_columns[column].contents[row];
    if (const auto* whole = std::get_if<qint64>(&value.stored())) {
        kind = Kind::Whole;
        content.whole = *whole;
    } else if (const auto* ratio = std::get_if<double>(&value.stored())) {
        kind = Kind::Ratio;
        content.ratio = *ratio;
    } else if (const auto* text = std::get_if<QString>(&value.stored())) {
        kind = Kind::Text;
        content.text = keep(text->toStdString());
    } else if (value.isNull()) {
        kind = Kind::Null;
    } else {
        throw std::overflow_error("金额过大");
    }
}

namespace {

/// How many bytes have their high bit set, where no other bit is: the sum of the bytes shifted down, gathered into the
/// top byte by one multiplication, which is quicker than a count of bits on processors without an instruction for it.
int bitsOfBytes(quint64 highBits)
{
    return int(((highBits >> 7) * 0x0101010101010101) >> 56);
}

} // namespace

int Cells::breadth(int row, int column) const
{
    const Content content = m_columns[column].contents[row];
    const auto digits = [](quint64 magnitude) {
        int count = 1;
        for (; magnitude >= 10; magnitude /= 10)
            ++count;
        return count;
    };
    switch (m_columns[column].kinds[row]) {
    case Kind::Whole:
        return digits(content.whole < 0 ? 0 - quint64(content.whole) : quint64(content.whole)) + (content.whole < 0);
    case Kind::Ratio:
        return digits(quint64(std::min(std::abs(content.ratio), 1e18))) + (content.ratio < 0);
    case Kind::Text: {
        // Each character has one leading byte, which is not 10xxxxxx; one of three or four bytes, 111xxxxx, is of a
        // wide script. Eight bytes are counted at a time.
        constexpr quint64 highBits = 0x8080808080808080;
        const std::string_view text = kept(content.text);
        int breadth = 0;
        for (size_t at = 0; at < text.size(); at += sizeof(quint64)) {
            quint64 bytes = 0;
            const size_t taken = std::min(sizeof(quint64), text.size() - at);
            std::memcpy(&bytes, text.data() + at, taken);
            const quint64 continuing = bytes & ~(bytes << 1) & highBits;
            const quint64 wide = bytes & bytes << 1 & bytes << 2 & highBits;
            breadth += int(taken) - bitsOfBytes(continuing) + bitsOfBytes(wide);
        }
        return breadth;
    }
    default:
        return 0;
    }
}

void Cells::sort(std::vector<int>& rows, int column, Qt::SortOrder order, bool isMoment) const
{
    const Column& cells = m_columns[column];
    const auto isNumberText = [&](int row) {
        return cells.kinds[row] != Kind::Text || isBlank(kept(cells.contents[row].text))
               || plainNumber(kept(cells.contents[row].text));
    };
    const bool textsAreNumbers = !isMoment && std::ranges::all_of(rows, isNumberText);
    std::string moment;

    // Most comparisons are decided by the head of the key, which lies in the entry and costs no look-up.
    struct Entry {
        std::array<quint64, 2> head;
        /// Where the rest of the key lies in `tails`, ended by a NUL.
        quint32 tail;
        /// In the order so far.
        int place;
    };
    std::string key, tails(1, '\0');
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const int row : rows) {
        const Content content = m_columns[column].contents[row];
        const Kind kind = m_columns[column].kinds[row];
        key.assign(1, char(kind == Kind::Ratio ? Kind::Whole : kind));
        if (kind == Kind::Whole) {
            appendNumberKey(key, double(content.whole), content.whole);
        } else if (kind == Kind::Ratio) {
            appendNumberKey(key, content.ratio, 0);
        } else if (kind == Kind::Text && textsAreNumbers) {
            const std::optional<double> number = plainNumber(kept(content.text));
            key.assign(1, char(number ? Kind::Whole : Kind::Null));
            if (number)
                appendNumberKey(key, *number, 0);
        } else if (kind == Kind::Text && isMoment) {
            Moment::orderable(kept(content.text), moment);
            gbk::appendSortKey(key, moment);
        } else if (kind == Kind::Text) {
            gbk::appendSortKey(key, kept(content.text));
        }

        const bool hasTail = key.size() > sizeof(Entry::head);
        if (!hasTail)
            key.resize(sizeof(Entry::head));
        entries.push_back({{qFromBigEndian<quint64>(&key[0]), qFromBigEndian<quint64>(&key[sizeof(quint64)])},
                           quint32(hasTail ? tails.size() : 0),
                           int(entries.size())});
        if (hasTail)
            tails.append(key, sizeof(Entry::head)) += '\0';
    }

    std::ranges::sort(entries, [&](const Entry& a, const Entry& b) {
        std::strong_ordering byKey = a.head <=> b.head;
        if (byKey == 0)
            byKey = std::strcmp(&tails[a.tail], &tails[b.tail]) <=> 0;
        return byKey == 0 ? a.place < b.place : (byKey < 0) == (order == Qt::AscendingOrder);
    });
    const std::vector<int> before = rows;
    std::ranges::transform(entries, rows.begin(), [&](const Entry& entry) { return before[entry.place]; });
}
