#pragma once

#include <QProcess>
#include <QTemporaryDir>

/// A CUPS scheduler of this process's own, in a scratch folder and on a local socket. It must be made before the
/// process's first printing call. Its queues take A4, A5, Letter and custom sizes, and are:
/// "office", which is ready and the machine's default, and "书房", which is paused and out of paper.
class Scheduler {
public:
    Scheduler();
    ~Scheduler() { stop(); }

    /// With no job and no option of the user's. False if it does not come up.
    [[nodiscard]] bool start(bool withQueues = true);
    void stop();

    QString path(const QString& name) const { return m_root.filePath(name); }
    /// Where the user's options may be. Some versions of libcups keep root's beside the scheduler's settings.
    QStringList optionFiles() const { return {path("home/.cups/lpoptions"), path("etc/lpoptions")}; }

private:
    bool write(const QString& name, QString content) const;

    QTemporaryDir m_root;
    QProcess m_process;
};
