#include "platform/FluorometerPort.h"

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "common/Cp1252.h"

namespace tavo {
namespace {

QSerialPort::Parity ParityOf(char letter) {
    switch (letter) {
        case 'e':
            return QSerialPort::EvenParity;
        case 'o':
            return QSerialPort::OddParity;
        case 'm':
            return QSerialPort::MarkParity;
        case 's':
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits StopBitsOf(double bits) {
    if (bits == 2) return QSerialPort::TwoStop;
    if (bits == 1.5) return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

// The group whose members may use the device: dialout on Debian, uucp elsewhere.
std::string DeviceGroup(const std::string& device) {
    struct stat status {};
    if (stat(device.c_str(), &status) == 0 && status.st_gid != 0)
        if (const group* owner = getgrgid(status.st_gid)) return owner->gr_name;
    return "dialout";
}

std::string UserName() {
    if (const passwd* user = getpwuid(getuid())) return user->pw_name;
    return "$USER";
}

// Why the device did not open, in words that say what to do about it.
std::string WhyNotOpen(const std::string& device, const QSerialPort& port) {
    const std::string said = port.errorString().toStdString();
    switch (port.error()) {
        case QSerialPort::PermissionError:
            // Denied by the device's mode, or held by another program (a lock, an exclusive open).
            if (access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
                const std::string group = DeviceGroup(device);
                return "permission denied: this user may not use " + device + "; join the group " + group +
                       " (sudo adduser " + UserName() + " " + group + "), then log out and in again";
            }
            return "it is in use by another program (" + said + "); close that program";
        case QSerialPort::DeviceNotFoundError:
            return "there is no such device (" + said + ")";
        default:
            return said;
    }
}

}  // namespace

FluorometerPort::FluorometerPort(long long quietMs) : m_lines(quietMs) {
    m_clock.start();
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire before the line counts as quiet
    QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] { Receive(); });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError error) { OnError(error); });
    QObject::connect(&m_quiet, &QTimer::timeout, &m_quiet, [this] { Announce(); });
}

bool FluorometerPort::Open(const std::string& device, const SerialSettings& settings, std::string& error) {
    Close();
    m_port.setPortName(QString::fromStdString(device));
    m_port.setBaudRate(settings.baudRate);
    m_port.setParity(ParityOf(settings.parity));
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    m_port.setStopBits(StopBitsOf(settings.stopBits));
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        error = Utf8ToCp1252(WhyNotOpen(device, m_port));
        return false;
    }
    return true;
}

void FluorometerPort::Close() {
    m_quiet.stop();
    m_lines.Clear();
    if (m_port.isOpen()) m_port.close();
}

void FluorometerPort::Pull() {
    if (!m_port.isOpen()) return;
    const QByteArray bytes = m_port.readAll();
    if (bytes.isEmpty()) return;
    const long long now = NowMs();
    m_lines.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), now);
    ArmQuiet(now);
}

void FluorometerPort::ArmQuiet(long long now) {
    if (m_lines.HasTail())
        m_quiet.start(static_cast<int>(std::max<long long>(0, m_lines.DueMs() - now)));
    else
        m_quiet.stop();
}

void FluorometerPort::Receive() {
    Pull();
    if (m_port.isOpen() && m_lines.Ready(NowMs()) > 0) Announce();
}

void FluorometerPort::Announce() {
    if (onText) onText();
}

int FluorometerPort::BytesWaiting() {
    if (!m_port.isOpen()) return 0;
    Pull();  // text the port holds but has not announced yet
    return static_cast<int>(m_lines.Ready(NowMs()));
}

std::string FluorometerPort::ReadAll() {
    if (!m_port.isOpen()) return {};
    Pull();
    const long long now = NowMs();
    std::string text = m_lines.Take(now);
    // A reading handed over at its value leaves no broken line to wait for; a second complete one
    // (an instrument without line breaks) is announced on its own.
    if (m_lines.Ready(now) > 0)
        m_quiet.start(0);
    else
        ArmQuiet(now);
    return text;
}

void FluorometerPort::OnError(QSerialPort::SerialPortError error) {
    // The adapter was pulled or the line went away: the port is gone until it is opened again.
    if (error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && HungUp())) Lose();
}

// A line that hung up reads as endless end-of-file, which QSerialPort reports only as a failed
// read, again and again: ask the device itself, so the port closes instead of waking the program
// for nothing.
bool FluorometerPort::HungUp() {
    if (!m_port.isOpen()) return false;
    pollfd line{static_cast<int>(m_port.handle()), POLLIN, 0};
    return poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void FluorometerPort::Lose() {
    if (!m_port.isOpen()) return;
    Close();
    if (onLost) onLost();
}

}  // namespace tavo
