#pragma once

#include <QString>

class Window;

/// Moves a window to the middle of the screen.
int f_centerwin(Window* wname);

/// Starts the five-second timer of the About window, if that is open.
bool f_use8();

/// Closes the first window of its own (no sheet) with that title; its close question still runs.
/// False if there is none.
bool f_use9(const QString& ls_text);

/// Hands one mail to the mail client. A failure is reported here.
bool f_sendmail(const QString& a_s_recipient, const QString& a_s_subject, const QString& a_s_notetext);

// Switch the commands of the frame's own menu that need a logged-in user. Without a frame they throw.

int f_setmenufalse();
int f_setmenutrue();
/// Switches nothing.
int f_setmenu();
