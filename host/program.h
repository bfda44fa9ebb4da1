#pragma once

#include <QStringList>

#include <optional>

/// What the arguments after the program's name ask for: the data folder that the first one names, whatever it is
/// named (also "-reverse" or "--"), or the usual folder where there is none.
struct Start {
    QString folder;
    /// Why the program does not start, where the arguments ask for what it does not do.
    std::optional<QString> refusal;
};
Start startFrom(const QStringList& arguments, const QString& usualFolder);
/// Says it in a box, and on the standard error for a start from a terminal.
void sayRefusal(const QString& refusal);

/// One run of Velmora on a program folder, from its start to the closing of its frame.
class Program {
public:
    explicit Program(const QString& folder);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    /// Connects to the database, making a new one if there is none, and opens the frame.
    /// False if it cannot; the user has then been told why.
    [[nodiscard]] bool start();

private:
    /// Makes the program folder if need be, and keeps any second start out of it.
    bool takeFolder();

    int m_lock = -1;
};
