#pragma once

#include "runtime/shell/menu.h"

/// The frame's menu `m_main`, which every sheet's menu bar extends.
MenuItems mainMenu();

/// A command that opens a window by name.
Command opens(const QString& window, const QStringList& arguments = {});
