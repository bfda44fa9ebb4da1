#include "functions/globals.h"

QString gs_username;
int gi_qx = 0;
QString gs_picdir;
QString gs_picformat;
QString gs_url1;
QString gs_email;
