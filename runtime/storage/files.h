#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The folder that holds the database, the settings, the pictures and the help texts: an absolute path.
const QString& programFolder();
void setProgramFolder(const QString& path);
/// Where a file lies that is named without a folder, or relative to the program folder. An absolute path stays.
QString inProgramFolder(const QString& name);

std::optional<QByteArray> readFile(const QString& path);
/// Replaces the old file only once the new one is complete.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& content);
