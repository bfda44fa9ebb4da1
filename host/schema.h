#pragma once

class Database;

/// Gives an empty database every table of host/schema/ and the rows of resources/data/, or nothing at all.
[[nodiscard]] bool createTables(Database& database);
