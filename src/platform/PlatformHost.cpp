#include "platform/PlatformHost.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>

#include "acquisition/ReadingLog.h"
#include "acquisition/ReadingLoop.h"
#include "common/Cp1252.h"
#include "model/Program.h"
#include "platform/EditorCommand.h"

namespace tavo {

PlatformHost::PlatformHost(PathMapper mapper, std::string serialDevice, long long lineQuietMs)
    : m_mapper(std::move(mapper)), m_serialDevice(std::move(serialDevice)), m_port(lineQuietMs) {
    m_port.onText = [this] { RunPassNow(); };
    m_port.onLost = [this] { RunPassNow(); };  // the pass sees the closed port and tells the analyst
    m_passTimer.setInterval(kPassIntervalMs);
    QObject::connect(&m_passTimer, &QTimer::timeout, &m_passTimer, [this] { RunPassNow(); });
    QObject::connect(&m_logTimer, &QTimer::timeout, &m_logTimer, [this] { LogTick(); });
}

PlatformHost::~PlatformHost() = default;

void PlatformHost::Attach(Program& program) {
    m_program = &program;
    m_passTimer.start();
}

void PlatformHost::RunPassNow() {
    // A message box is open or a pass is under way: that pass goes on once it is answered.
    if (!m_program || m_program->ended || m_timersHeld || m_program->modalDepth > 0 ||
        m_program->reader.passRunning)
        return;
    const bool wasRunning = m_program->reader.loopRunning;
    RunPass(*m_program);
    if (wasRunning || m_program->reader.loopRunning) Refresh();
}

void PlatformHost::LogTick() {
    // While any question is open (a failed write's among them) ticks are skipped: they would stack
    // more questions and write ahead of the line the open one holds back. The lines of the
    // intervals it stayed open are written when it closes.
    if (!m_program || m_program->ended || m_timersHeld || m_inTick || m_program->modalDepth > 0) return;
    m_inTick = true;
    WriteLogLine(*m_program);
    m_inTick = false;
    Refresh();
}

void PlatformHost::StartLogTimer(int intervalMs) {
    if (intervalMs <= 0) {
        m_logTimer.stop();
        return;
    }
    // A running timer keeps its beat: every press of the action starts it, and restarting it each
    // time would put the next line off by up to a whole interval.
    if (m_logTimer.isActive() && m_logTimer.interval() == intervalMs) return;
    m_logTimer.start(intervalMs);
}

bool PlatformHost::OpenSerial(int portNumber, const std::string& settings, std::string& error) {
    m_port.Close();
    const auto parsed = ParseSerialSettings(settings);
    if (!parsed) {
        error = "the port settings \"" + settings + "\" are not baud,parity,data bits,stop bits";
        return false;
    }
    return m_port.Open(SerialDeviceFor(portNumber, m_serialDevice), *parsed, error);
}

DateTime PlatformHost::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

long long PlatformHost::ClockMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

void PlatformHost::StartEditor(const std::string& path) {
    const QString native = QString::fromStdString(m_mapper.Map(path).string());
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList tried;
    for (QStringList command : EditorCommandLines(env.value("VISUAL"), env.value("EDITOR"), native)) {
        const QString program = command.takeFirst();
        if (QProcess::startDetached(program, command)) return;
        tried.append(program);
    }
    const std::string text =
        Utf8ToCp1252("No program could be started to open " + native.toStdString() + " (tried " +
                     tried.join(", ").toStdString() + "). Set VISUAL to a text editor of this computer.");
    if (m_program)
        Ask(*m_program, text, "Text editor", Buttons::OK, Icon::Warning);
    else
        MessageBox(text, "Text editor", Buttons::OK, Icon::Warning);
}

}  // namespace tavo
