#pragma once

#include <cstdint>

#include "automation/variant.h"
#include "hid/sleeper.h"
#include "usb/board_connection.h"

namespace usb {

// The public operations of the control, under their interface names. Each runs synchronously,
// sleeps included. Gating on DevFound is one of two patterns:
// found-or-discover: a call that meets no board only looks for it, and its request is dropped;
// discover-then-work: a call that meets no board looks for it and, once found, does its work.
class Operations {
  public:
    Operations(BoardConnection& board, hid::Sleeper& sleeper);

    automation::Variant RD_P0();  // Empty on a call that only looked for the board
    int16_t RD_P1();
    void WR_P1(int value);
    bool Find_USB_Device();
    void WR_P0(int value);
    int16_t VOLT_CH1();
    int16_t VOLT_CH2();
    int16_t VOLT_CH3();
    int16_t VOLT_CH4();
    void RD_Port0();
    int16_t Temperature();
    int16_t Azimuth();
    void ShutDown();

  private:
    // Found-or-discover: true when the board was already found.
    bool foundOrDiscover();
    // Discover-then-work: true when the board is found, now or before.
    bool discoverThenWork();
    // The two port-1 codes that select an analog channel, then the port-0 read.
    int16_t readChannel(int selectFirst, int selectSecond);

    BoardConnection& board_;
    hid::Sleeper& sleeper_;
};

}  // namespace usb
