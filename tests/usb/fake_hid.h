/*
 * Scripts a machine's HID interfaces in memory so that tests can drive a control without hardware.
 * A handle maps to a path, and the path is looked up again on later calls, so a change to an
 * interface's flags takes effect on handles already open. A write that asks for a port queues an
 * answer under the path; startRead takes it from there and wait reports the outcome. Because the
 * queue belongs to the path, one handle can write the request and another read the answer. A
 * forwarding transport lets a control own its transport while the test keeps the script and the
 * records.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "hid/sleeper.h"
#include "hid/transport.h"

namespace usbtest {

// One HID interface of the scripted machine.
struct FakeInterface {
    std::string path;
    uint16_t vendorId = 0x0CB2;
    uint16_t productId = 1;
    // Input report length first, then output report length.
    hid::Capabilities caps{9, 9};
    bool openable = true;  // false: the user may not open it
    bool present = true;   // false: unplugged; open handles fail every call
};

// A machine's HID interfaces behind the transport operations. A request to read a port (code 3
// or 4) makes the board answer with the next scripted byte, if any; that report waits in the
// platform until a read takes it. Every call is recorded.
class FakeHid : public hid::Transport {
  public:
    static constexpr int kNoAnswer = -1;

    struct Write {
        std::string path;
        std::vector<uint8_t> report;
    };

    std::vector<FakeInterface> interfaces;
    std::deque<int> answers;  // one per read request; kNoAnswer: the board stays silent
    // What a wait gives for a read that no report has completed.
    hid::WaitResult pendingWait = hid::WaitResult::TimedOut;
    // The next this many writes fail, as on a board that was reset meanwhile.
    int failingWrites = 0;

    std::vector<Write> writes;
    std::vector<int> waitTimeouts;
    int enumerations = 0;

    // The path must be one of the scripted interfaces, since the search result is dereferenced
    // unchecked. The reference holds only until the interfaces vector is reassigned or grows.
    FakeInterface& interface(const std::string& path) {
        return *std::find_if(interfaces.begin(), interfaces.end(),
                             [&](const FakeInterface& i) { return i.path == path; });
    }
    size_t openHandles() const { return handles_.size(); }
    size_t outstandingReads() const {
        return std::count_if(handles_.begin(), handles_.end(),
                             [](const auto& h) { return h.second.read == Read::Pending; });
    }
    // Handles are numbered upwards and the map is sorted by them, so the modes come out in the
    // order of opening.
    std::vector<hid::OpenMode> openModes(const std::string& path) const {
        std::vector<hid::OpenMode> modes;
        for (const auto& [handle, open] : handles_) {
            if (open.path == path)
                modes.push_back(open.mode);
        }
        return modes;
    }

    std::vector<std::string> listInterfaces() override {
        ++enumerations;
        std::vector<std::string> paths;
        for (const FakeInterface& i : interfaces) {
            if (i.present)
                paths.push_back(i.path);
        }
        return paths;
    }

    hid::Handle open(const std::string& path, hid::OpenMode mode) override {
        const FakeInterface* i = find(path);
        if (i == nullptr || !i->present || !i->openable)
            return hid::kInvalidHandle;
        // The same path may be opened repeatedly; each open gets its own handle and its own read
        // state.
        handles_[next_] = Open{path, mode};
        return next_++;
    }

    std::optional<hid::Attributes> attributes(hid::Handle handle) override {
        const FakeInterface* i = live(handle);
        if (i == nullptr)
            return std::nullopt;
        return hid::Attributes{i->vendorId, i->productId};
    }

    std::optional<hid::Capabilities> capabilities(hid::Handle handle) override {
        const FakeInterface* i = live(handle);
        if (i == nullptr)
            return std::nullopt;
        return i->caps;
    }

    // A write on an unknown handle or an absent interface returns false before failingWrites is
    // touched, so it uses up none of the scripted failures. A failed write is not recorded and
    // takes no answer from the script.
    bool writeReport(hid::Handle handle, std::span<const uint8_t> report) override {
        const FakeInterface* i = live(handle);
        if (i == nullptr)
            return false;
        if (failingWrites > 0) {
            --failingWrites;
            return false;
        }
        writes.push_back({i->path, {report.begin(), report.end()}});
        // Byte 1 holds the request code, after the report ID in byte 0. A report of fewer than two
        // bytes is recorded but asks for nothing.
        const bool readRequest = report.size() >= 2 && (report[1] == 3 || report[1] == 4);
        if (readRequest && !answers.empty()) {
            const int answer = answers.front();
            // Silence uses up its place in the script too: with kNoAnswer then 42, the first
            // request gets nothing and the second gets 42.
            answers.pop_front();
            if (answer != kNoAnswer) {
                // At least three bytes, so that index 2 exists even when the interface declares an
                // input length of 0, 1 or 2. With length 9 and answer 12, byte 2 is 12 and the
                // other eight are 0.
                std::vector<uint8_t> input(std::max<size_t>(i->caps.inputReportLength, 3), 0);
                input[2] = static_cast<uint8_t>(answer);
                buffered_[i->path].push_back(input);
            }
        }
        return true;
    }

    // The outcome is settled here, not in wait: a report already queued completes the read at
    // once. One queued later does not complete a read that is already pending; it stays for the
    // next startRead.
    void startRead(hid::Handle handle, std::span<uint8_t> buffer) override {
        auto it = handles_.find(handle);
        if (it == handles_.end())
            return;
        Open& open = it->second;
        if (open.read == Read::Pending)
            ++readsStartedOverOutstanding;
        const FakeInterface* i = find(open.path);
        auto& queue = buffered_[open.path];
        if (i == nullptr || !i->present) {
            open.read = Read::Failed;
        } else if (!queue.empty()) {
            // The copy stops at the shorter of report and buffer, so a two-byte buffer never
            // receives the answer in byte 2. The rest of the report is dropped with it.
            std::copy_n(queue.front().begin(), std::min(queue.front().size(), buffer.size()),
                        buffer.begin());
            queue.pop_front();
            open.read = Read::Done;
        } else {
            open.read = Read::Pending;
        }
    }

    // Returns at once whatever the timeout, which is only recorded, even for an unknown handle.
    hid::WaitResult wait(hid::Handle handle, int timeoutMs) override {
        waitTimeouts.push_back(timeoutMs);
        auto it = handles_.find(handle);
        if (it == handles_.end())
            return hid::WaitResult::Failed;
        Open& open = it->second;
        switch (open.read) {
            case Read::Done:
                open.read = Read::Idle;
                return hid::WaitResult::Done;
            case Read::Pending: {
                const FakeInterface* i = find(open.path);
                if (i == nullptr || !i->present)
                    return hid::WaitResult::Failed;
                // The read stays pending after a timeout or failure, so outstandingReads counts it
                // until cancel, close or a new startRead that finds a report or no interface.
                return pendingWait;
            }
            case Read::Idle:
            case Read::Failed:
                break;
        }
        // Waiting with no read started fails just like waiting on a failed read.
        open.read = Read::Idle;
        return hid::WaitResult::Failed;
    }

    // Leaves queued reports alone, so an answer nobody took can still satisfy a later read.
    void cancel(hid::Handle handle) override {
        auto it = handles_.find(handle);
        if (it != handles_.end())
            it->second.read = Read::Idle;
    }

    // Handle numbers are not reused, so closing one twice counts as a bad close instead of hitting
    // a newer handle.
    void close(hid::Handle handle) override {
        auto it = handles_.find(handle);
        if (it == handles_.end())
            ++badCloses;
        else
            handles_.erase(it);
    }

    int readsStartedOverOutstanding = 0;
    int badCloses = 0;

  private:
    enum class Read { Idle, Pending, Done, Failed };
    struct Open {
        std::string path;
        hid::OpenMode mode;
        Read read = Read::Idle;
    };

    FakeInterface* find(const std::string& path) {
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const FakeInterface& i) { return i.path == path; });
        return it == interfaces.end() ? nullptr : &*it;
    }
    // Null for a handle that is unknown or closed, or whose interface was removed or unplugged.
    FakeInterface* live(hid::Handle handle) {
        auto it = handles_.find(handle);
        if (it == handles_.end())
            return nullptr;
        FakeInterface* i = find(it->second.path);
        return i != nullptr && i->present ? i : nullptr;
    }

    std::map<hid::Handle, Open> handles_;
    std::map<std::string, std::deque<std::vector<uint8_t>>> buffered_;
    hid::Handle next_ = 1;
};

// The transport handed to the control: the test keeps the FakeHid it scripts.
class FakeHidRef : public hid::Transport {
  public:
    // Holds a reference only, so the FakeHid must outlive the control that owns this object.
    explicit FakeHidRef(FakeHid& hid) : hid_(hid) {}
    std::vector<std::string> listInterfaces() override { return hid_.listInterfaces(); }
    hid::Handle open(const std::string& path, hid::OpenMode mode) override {
        return hid_.open(path, mode);
    }
    std::optional<hid::Attributes> attributes(hid::Handle h) override { return hid_.attributes(h); }
    std::optional<hid::Capabilities> capabilities(hid::Handle h) override {
        return hid_.capabilities(h);
    }
    bool writeReport(hid::Handle h, std::span<const uint8_t> report) override {
        return hid_.writeReport(h, report);
    }
    void startRead(hid::Handle h, std::span<uint8_t> buffer) override { hid_.startRead(h, buffer); }
    hid::WaitResult wait(hid::Handle h, int timeoutMs) override { return hid_.wait(h, timeoutMs); }
    void cancel(hid::Handle h) override { hid_.cancel(h); }
    void close(hid::Handle h) override { hid_.close(h); }

  private:
    FakeHid& hid_;
};

// Records each requested pause and returns at once, so tests check delays without spending them.
class RecordingSleeper : public hid::Sleeper {
  public:
    void sleepMs(int milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<int> sleeps;
};

}  // namespace usbtest
