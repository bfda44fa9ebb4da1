#include "runtime/desktop/programs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace desktop {

bool startFirstOf(const std::vector<CommandLine>& choices)
{
    for (const CommandLine& line : choices)
        if (const QString program = QStandardPaths::findExecutable(line.value(0)); !program.isEmpty())
            return QProcess::startDetached(program, line.mid(1));
    return false;
}

bool startCommandLine(const QString& line)
{
    const CommandLine words = QProcess::splitCommand(line);
    return !words.isEmpty() && QProcess::startDetached(words.first(), words.mid(1));
}

bool startCalculator()
{
    return startFirstOf({{"gnome-calculator"}, {"kcalc"}, {"mate-calc"}, {"galculator"}, {"xcalc"}});
}

namespace {

/// Starts one of the desktop's openers, which either ends soon with its verdict or stays for as long as the program
/// that it found runs. In that case the process object has no owner on purpose: destroying it would kill the program,
/// and what it shows with it.
bool startOpener(const QString& opener, const QString& argument)
{
    constexpr int verdictPatienceMs = 1500;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {argument});
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(verdictPatienceMs))
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

} // namespace

bool open(const QString& pathOrAddress)
{
    const bool readsAsOption = pathOrAddress.startsWith(u'-');
    return !pathOrAddress.isEmpty() && !readsAsOption && startOpener("xdg-open", pathOrAddress);
}

bool compose(const Mail& mail)
{
    const QString address = "mailto:" + QUrl::toPercentEncoding(mail.recipient, "@") + "?subject="
                            + QUrl::toPercentEncoding(mail.subject) + "&body=" + QUrl::toPercentEncoding(mail.body);
    return startOpener("xdg-email", address);
}

} // namespace desktop
