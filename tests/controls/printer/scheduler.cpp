#include "tests/controls/printer/scheduler.h"

#include "runtime/desktop/printers.h"
#include "runtime/storage/files.h"

#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

const char* const settings = R"(Listen @/socket
Browsing No
WebInterface No
DirtyCleanInterval 0
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
)";

const char* const folders = R"(ServerRoot @/etc
DataDir @/share
RequestRoot @/spool
TempDir @/spool/tmp
CacheDir @/cache
StateDir @/state
AccessLog @/access_log
ErrorLog @/error_log
PageLog @/page_log
Printcap @/printcap
CreateSelfSignedCerts no
)";

const char* const queues = R"(<DefaultPrinter office>
MakeModel Velmora Test Printer
DeviceURI file:///dev/null
State Idle
Accepting Yes
Shared Yes
</DefaultPrinter>
<Printer 书房>
MakeModel Velmora Test Printer
DeviceURI ipp://printer.invalid/ipp/print
State Stopped
Reason media-empty-warning
Accepting Yes
Shared No
</Printer>
)";

const char* const driver = R"(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*Manufacturer: "Velmora"
*ModelName: "Velmora Test Printer"
*NickName: "Velmora Test Printer"
*ColorDevice: True
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*PageSize A5: ""
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea A5: "0 0 420 595"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension A5: "420 595"
*PaperDimension Letter: "612 792"
*MaxMediaWidth: "612"
*MaxMediaHeight: "1008"
*HWMargins: 0 0 0 0
*CustomPageSize True: ""
*ParamCustomPageSize Width: 1 points 144 612
*ParamCustomPageSize Height: 2 points 144 1008
)";

} // namespace

Scheduler::Scheduler()
{
    qputenv("HOME", path("home").toUtf8());
    qputenv("CUPS_SERVER", path("socket").toUtf8());
    qputenv("CUPS_SERVERROOT", path("etc").toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    // Without a system bus the scheduler announces its queues to no service of the machine.
    m_process.setEnvironment({"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + path("no-bus")});
    m_process.setProgram(QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"}));
    m_process.setArguments({"-f", "-c", path("etc/cupsd.conf"), "-s", path("etc/cups-files.conf")});
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Not even a test that crashes leaves it running.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool Scheduler::start(bool withQueues)
{
    stop();
    if (!m_root.isValid())
        return false;
    for (const char* folder : {"home", "etc", "spool", "cache"})
        QDir(path(folder)).removeRecursively();
    for (const char* folder : {"home/.cups", "etc/ppd", "share/mime", "spool/tmp", "cache", "state"})
        QDir().mkpath(path(folder));
    const bool written = write("etc/cupsd.conf", settings) && write("etc/cups-files.conf", folders)
                         && write("etc/printers.conf", withQueues ? queues : "") && write("etc/ppd/office.ppd", driver)
                         && write("etc/ppd/书房.ppd", driver)
                         && write("share/mime/mime.types", "application/pdf pdf string(0,%PDF)\n");
    if (!written)
        return false;
    m_process.start();
    constexpr int patienceMs = 60'000;
    return m_process.waitForStarted()
           && QTest::qWaitFor([this] { return !m_process.processId() || desktop::printerNames(); }, patienceMs)
           && m_process.processId();
}

void Scheduler::stop()
{
    m_process.kill();
    m_process.waitForFinished();
}

bool Scheduler::write(const QString& name, QString content) const
{
    return writeFile(path(name), content.replace(u'@', m_root.path()).toUtf8());
}
