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
    m_passTimer.setSingleShot(true);           // each pass decides whether another follows
    QObject::connect(&m_passTimer, &QTimer::timeout, &m_passTimer, [this] { RunPassNow(); });
    QObject::connect(&m_logTimer, &QTimer::timeout, &m_logTimer, [this] { LogTick(); });
}

PlatformHost::~PlatformHost() = default;

void PlatformHost::Attach(Program& program) {
    m_program = &program;
    m_passedStamp = StampOf(program);
    if (program.reader.loopRunning) m_passTimer.start(0);
}

void PlatformHost::PassAgainSoon(bool changed) {
    if (changed && m_quickPasses < kQuickPasses) {
        ++m_quickPasses;
        m_passTimer.start(0);
    } else if (!m_passTimer.isActive()) {
        m_passTimer.start(kPassIntervalMs);
    }
}

ModelStamp PlatformHost::StampNow() const {
    return m_stampFresh ? m_freshStamp : StampOf(*m_program);
}

void PlatformHost::RefreshWith(const ModelStamp& stamp) {
    m_freshStamp = stamp;
    m_stampFresh = true;
    Refresh();
    m_stampFresh = false;
}

void PlatformHost::NoticeChanges(const ModelStamp& stamp) {
    if (!m_program || m_program->ended || !m_program->reader.loopRunning ||
        stamp.whole == m_passedStamp.whole)
        return;
    m_passTimer.start(0);
}

void PlatformHost::RunPassNow() {
    Program* program = m_program;
    if (!program || program->ended) return;
    // A message box is open or a pass is under way: the pass is tried again once it can run.
    if (m_timersHeld || program->modalDepth > 0 || program->reader.passRunning) return PassAgainSoon(false);
    if (!program->reader.loopRunning) return;
    const ModelStamp before = StampOf(*program);
    RunPass(*program);
    m_passedStamp = StampOf(*program);
    // A pass that changed nothing would change nothing the next time either, until a reading, an
    // event or a tick changes the models. A closed port is tried again by the passes.
    const bool changed = m_passedStamp.whole != before.whole;
    if (!changed) m_quickPasses = 0;
    if (program->reader.loopRunning && (changed || !SerialIsOpen())) PassAgainSoon(changed);
    // An open port that stays silent gets its pass when the silence is to be said.
    if (const long long due = MsUntilSilenceNotice(*program);
        due >= 0 && (!m_passTimer.isActive() || m_passTimer.remainingTime() > due))
        m_passTimer.start(static_cast<int>(due));
    RefreshWith(m_passedStamp);
}

void PlatformHost::LogTick() {
    // While any question is open (a failed write's among them) ticks are skipped: they would stack
    // more questions and write ahead of the line the open one holds back. The lines of the
    // intervals it stayed open are written when it closes.
    if (!m_program || m_program->ended || m_timersHeld || m_inTick || m_program->modalDepth > 0) return;
    m_inTick = true;
    WriteLogLine(*m_program);
    m_inTick = false;
    const ModelStamp stamp = StampOf(*m_program);
    RefreshWith(stamp);
    NoticeChanges(stamp);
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

bool PlatformHost::OpenSerial(const std::string& device, const std::string& settings, std::string& error) {
    m_port.Close();
    const auto parsed = ParseSerialSettings(settings);
    if (!parsed) {
        error = "the port settings \"" + settings + "\" are not baud,parity,data bits,stop bits";
        return false;
    }
    return m_port.Open(device, *parsed, error);
}

std::string PlatformHost::SerialDevice(const std::string& configured) const {
    return m_serialDevice.empty() ? configured : m_serialDevice;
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
