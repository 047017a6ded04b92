// Serial ports by number: port n (1, 2, ...) is the "COMn" that screens and
// link records name. One table maps numbers to devices: n is /dev/ttyS<n-1>
// unless the environment variable ORVANE_SERIAL_MAP names it, e.g.
// "3=/dev/pts/7" (several entries separated by ',' or ';'; only absolute
// device paths count).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The device path of port n; empty for n < 1.
std::string SerialPortDevice(int portNumber);

// The port number whose device is this path by the same table; 0 when none.
int SerialPortNumber(std::string_view devicePath);

// The numbers of the serial ports this machine has, ascending, each once:
// the ports under sysTtyFolder that have a driver (ports of the 8250 kind
// only when their type is known, so the unused legacy ports are left out)
// and the mapped devices that exist. Ports without a number are left out.
std::vector<int> ListSerialPortNumbers(const std::string& sysTtyFolder = "/sys/class/tty");

}  // namespace plat
