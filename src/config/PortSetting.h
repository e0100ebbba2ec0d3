#pragma once

#include <string>
#include <string_view>

#include "model/Configuration.h"

namespace tavo {

// Configuration line 9 names the fluorometer's port: a port number (n is /dev/ttyS<n-1>) or the
// device itself, such as /dev/ttyUSB0 or a USB adapter's /dev/serial/by-id/... name.
inline constexpr int kPortLine = 9;

// A value that names the device itself rather than a port number.
bool IsDevicePath(std::string_view value);

// Line 9's value: a device path whole, as long as it is (up to the first blank), else the line's
// first 30 characters trimmed.
std::string PortValue(const Configuration& configuration);

// The port number of line 9, rounded; 0 when the line names a device.
int PortNumber(const Configuration& configuration);

// The device line 9 names: the path itself, or /dev/ttyS<n-1> for port number n.
std::string PortDevice(const Configuration& configuration);

// Puts value at the start of line 9 and keeps the line's comment after it, however long the value
// before it was: padded to the value field, or followed by one blank when longer.
void SetPortValue(Configuration& configuration, std::string_view value);

}  // namespace tavo
