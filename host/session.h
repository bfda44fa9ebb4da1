#pragma once

#include "host/users.h"

/// What lasts while the program runs: the connection, who is logged in, and the options in force.
namespace session {

/// Connects `sqlca` through the program folder's data source, and gives an empty database its tables.
[[nodiscard]] bool connect();
/// Closes the connection to connect again, keeping in mind whether it changed the database, so that a backup stays
/// owed.
void disconnect();
/// Closes the connection at the end of the run.
void end();
/// Nobody is logged in, unless the database needs no login; otherwise the login is asked for.
void begin();
void logIn(const users::User& user);

/// Sets the globals from the settings.
void applyOptions();
/// At the interval of the settings if someone is logged in, otherwise not at all.
void restartReminders();

/// If the data has changed since it was connected, or the last backup failed. A failure is reported here.
void backUpChanges();
/// After a restore, the database is as a backup holds it: no backup is owed for it.
void takeAsBackedUp();

/// Tells any other user that this is for administrators only.
bool requireAdministrator(const QString& title);
/// Closes the windows that work otherwise for an administrator, each with its close question, before rights are
/// lowered. False as soon as one stays open.
bool closeAdministratorWindows();

} // namespace session
