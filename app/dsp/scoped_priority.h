#pragma once

namespace velmora {

// Raises the calling thread's scheduling priority for its lifetime and restores the previous
// one afterwards. When the system refuses the raise, nothing changes and nothing is reported.
class ScopedHighPriority {
  public:
    ScopedHighPriority();
    ~ScopedHighPriority();
    ScopedHighPriority(const ScopedHighPriority&) = delete;
    ScopedHighPriority& operator=(const ScopedHighPriority&) = delete;

    bool raised() const { return raised_; }

  private:
    int savedNice_ = 0;
    bool raised_ = false;
};

}  // namespace velmora
