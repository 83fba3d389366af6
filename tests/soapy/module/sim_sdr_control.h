#pragma once

namespace simsdr {

// Faults of the test SDR, shared by every device of the module in the process. Unplugged, the
// device is not found, cannot be made, and its stream fails; an overflow every N reads drops
// what the device held.
void setPresent(bool present);
bool present();
void setOverflowEvery(int reads);
int overflowEvery();
// Overflows reported since the count was last cleared.
void countOverflow();
int overflows();
void clearOverflows();

}  // namespace simsdr
