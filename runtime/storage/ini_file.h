#pragma once

#include <QString>

#include <optional>

/// A file of "[section]" and "key=value" lines. It is read anew at each use, and values are raw text: nothing
/// is trimmed, quoted or escaped. It is written in UTF-8 with its mark; one without the mark is of the encoding that
/// its lines plainly mean, as a pack is, and UTF-8 where they do not tell. Lines that a write does not concern stay.
class IniFile {
public:
    /// A file named without a folder lies in the program folder.
    explicit IniFile(const QString& name);

    /// A longer file is no settings file, and is not read.
    static constexpr qint64 longestFile = qint64(16) << 20;

    std::optional<QString> read(const QString& section, const QString& key) const;
    /// A line break in the value is written as a blank.
    [[nodiscard]] bool write(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_path;
};
