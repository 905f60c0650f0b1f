#include "serial_source.h"

#include <QFile>

#include "serial_fault.h"

namespace orvinel {
namespace {

// Beyond this, the port stops reading and the TNC waits (with RTS/CTS) or
// its bytes wait in the driver.
constexpr qint64 kReadBuffer = 1024 * 1024;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

SerialSource::SerialSource(SerialLine line) : line_(std::move(line)) {
  port_.setReadBufferSize(kReadBuffer);
  openSoon_.setSingleShot(true);
  connect(&openSoon_, &QTimer::timeout, this, &SerialSource::OpenNow);
  connect(&port_, &QSerialPort::readyRead, this, &LiveSource::ReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    // Failures to open are told by OpenNow; this tells a port lost while
    // open. A hang-up shows as a resource error or as a failed control
    // request ("Inappropriate ioctl"), whatever the driver: the device is gone.
    if (error == QSerialPort::NoError || !port_.isOpen()) return;
    port_.close();
    emit Failed(Text(kDeviceGone));
  });
}

void SerialSource::Open() {
  port_.close();
  openSoon_.start(0);
}

void SerialSource::OpenNow() {
  if (const auto fault = SerialPathFault(QFile::encodeName(line_.device).toStdString())) {
    emit Failed(Text(SerialFaultText(*fault)));
    return;
  }
  port_.setPortName(line_.device);
  port_.setBaudRate(line_.bitsPerSecond);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(line_.rtsCts ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadOnly)) {
    emit Failed(OpenFailureText());
    return;
  }
  emit Opened();
}

QString SerialSource::OpenFailureText() const {
  switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
      return Text(SerialFaultText(SerialFault::Missing));
    case QSerialPort::PermissionError:
      // The user may read the device (checked before): another program holds it.
      return Text(SerialFaultText(SerialFault::Busy));
    default:
      return port_.errorString();
  }
}

void SerialSource::Abort() {
  openSoon_.stop();
  port_.close();
}

qint64 SerialSource::Read(char* data, qint64 size) {
  return port_.read(data, size);
}

qint64 SerialSource::BytesAvailable() const {
  return port_.bytesAvailable();
}

QString SerialSource::Describe() const {
  return Text(SerialLineName(line_.device.toStdString(), line_.bitsPerSecond));
}

}  // namespace orvinel
