#pragma once

#include <QString>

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
