#pragma once

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/LineAssembler.h"
#include "platform/SerialSettings.h"

namespace tavo {

// The fluorometer's serial port: QSerialPort plus the line assembly, so the program only ever
// sees whole readings and lines. onText runs when text can be read; a device that disappears
// (unplugged, or a line that hung up) closes the port and runs onLost. quietMs: how long a broken
// line waits for its end.
class FluorometerPort {
public:
    explicit FluorometerPort(long long quietMs = LineAssembler::kQuietMs);

    bool Open(const std::string& device, const SerialSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const { return m_port.isOpen(); }
    int BytesWaiting();
    std::string ReadAll();

    std::function<void()> onText;
    std::function<void()> onLost;

private:
    void Pull();     // moves what the port holds into the line assembly
    void Receive();  // readyRead: pull, and announce complete lines
    void Announce();
    void ArmQuiet(long long now);  // a broken line waits for its quiet time, nothing else does
    void OnError(QSerialPort::SerialPortError error);
    bool HungUp();
    void Lose();
    long long NowMs() const { return m_clock.elapsed(); }

    QSerialPort m_port;
    LineAssembler m_lines;
    QTimer m_quiet;  // hands over an unterminated line once it has been quiet
    QElapsedTimer m_clock;
};

}  // namespace tavo
