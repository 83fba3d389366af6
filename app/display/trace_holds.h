#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

namespace velmora {

// Max and min hold over the traces of one span and start: each point keeps the highest and the
// lowest level it has shown since the last restart. A partial trace (a sweep under way) updates
// only the points it has filled.
class TraceHolds {
  public:
    static constexpr int kPoints = 512;
    using Trace = std::array<int16_t, kPoints>;

    void restart();
    // Points 0 .. filled - 1 of `live` join the holds.
    void update(std::span<const int16_t> live, int filled);

    // A point that no trace has reached yet holds 0 (the bottom of the scale) in both.
    const Trace& max() const { return max_; }
    const Trace& min() const { return min_; }

  private:
    Trace max_{};
    Trace min_{};
    std::bitset<kPoints> held_;
};

}  // namespace velmora
