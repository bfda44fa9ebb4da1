#pragma once

#include <QStringList>

/// Programs outside Velmora. None is started through a shell, and none is waited for.
namespace desktop {

/// A program and its arguments.
using CommandLine = QStringList;

/// Starts the first of the programs that is installed. False if none could be started.
bool startFirstOf(const std::vector<CommandLine>& choices);
/// Starts a command line that the user wrote: split at blanks, grouped by double quotes.
bool startCommandLine(const QString& line);
bool startCalculator();

/// Hands an absolute path or a web address to the desktop's opener. False if it finds no program for it, or if
/// there is no opener. The empty text opens nothing.
[[nodiscard]] bool open(const QString& pathOrAddress);

struct Mail {
    QString recipient;
    QString subject;
    QString body;
};

/// Hands a mail to the desktop's mail client. False if there is none, or if it refuses at once.
[[nodiscard]] bool compose(const Mail& mail);

} // namespace desktop
