#pragma once

class Database;

/// Stored as the database's `user_version`.
constexpr int schemaVersion = 1;

/// Gives an empty database every table of host/schema/ and the rows of resources/data/, or nothing at all.
[[nodiscard]] bool createTables(Database& database);
