/*
 * Keeps the test SDR's fault settings and overflow count in independent atomics, so that a test
 * can change them without a lock while another thread reads the stream.
 */
#include "sim_sdr_control.h"

#include <atomic>

namespace simsdr {

namespace {

std::atomic<bool> devicePresent{true};
std::atomic<int> overflowReads{0};
std::atomic<int> overflowCount{0};

}  // namespace

void setPresent(bool present) {
    devicePresent = present;
}

bool present() {
    return devicePresent;
}

void setOverflowEvery(int reads) {
    overflowReads = reads;
}

int overflowEvery() {
    return overflowReads;
}

void countOverflow() {
    ++overflowCount;
}

int overflows() {
    return overflowCount;
}

void clearOverflows() {
    overflowCount = 0;
}

}  // namespace simsdr
