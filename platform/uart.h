// COM1: the UART registers behind ports 3F8h..3FFh and the serial BIOS (INT 14h).
#pragma once

#include <cstdint>

namespace pc::uart {

uint8_t Read(uint16_t offset);  // offset from 3F8h
void Write(uint16_t offset, uint8_t value);
// INT 14h with AH, AL and DX; returns AX.
uint16_t BiosCall(uint8_t ah, uint8_t al, uint16_t dx);

}  // namespace pc::uart
