// Stand-in until COM1 is built: a line with nothing on the other end.
#include "platform/uart.h"

namespace pc::uart {
bool Open(const std::string&, std::string&, std::string&) { return true; }
void Close() {}
uint8_t Read(uint16_t offset) { return offset == 5 ? 0x60 : 0; }
void Write(uint16_t, uint8_t) {}
uint16_t BiosCall(uint8_t, uint8_t, uint16_t) { return 0x6000; }
}  // namespace pc::uart
