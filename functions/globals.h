#pragma once

#include <QString>

// Set by the host application; everything else only reads them.

/// The title of question boxes.
inline const QString gs_appname = "Velmora";
/// Who is logged in; written into postings.
extern QString gs_username;
/// That user's rights: 0 an administrator, 1 an ordinary user.
extern int gi_qx;
/// The folder of the collectibles' pictures, absolute and ending in "/", and their extension with its point.
extern QString gs_picdir;
extern QString gs_picformat;
/// The maker's home page and contact address. Either may be empty.
extern QString gs_url1;
extern QString gs_email;
