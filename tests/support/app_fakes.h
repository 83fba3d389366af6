#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_input.h"
#include "automation/dispatch.h"
#include "core/panel_model.h"
#include "core/window_host.h"

namespace apptest {

// One captured buffer: I is a cosine at a bin of the 1024-point transform, Q is silent.
inline std::vector<int16_t> toneBuffer(double bin, double amplitude) {
    std::vector<int16_t> buffer(2048, 0);
    for (int n = 0; n < 1024; ++n) {
        buffer[2 * n] =
            static_cast<int16_t>(std::lround(amplitude * std::cos(2 * M_PI * bin * n / 1024)));
    }
    return buffer;
}

// A control that records every late-bound call and keeps what is put into it, so that a get
// returns the last value put (or the fallback given for that member).
class RecordingControl : public automation::Dispatch {
  public:
    struct Call {
        automation::DispId id;
        automation::InvokeKind kind;
        std::vector<automation::Variant> args;
    };

    // The arguments are copied into the record, since the span is only lent for the call. onCall
    // runs before the value is stored or looked up: during a put it still finds the old entry in
    // values, and during a get it can set the entry about to be returned.
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override {
        calls.push_back({id, kind, {args.begin(), args.end()}});
        if (onCall)
            onCall(calls.back());
        if (kind == automation::InvokeKind::PropertyPut) {
            values[keyOf(id, args, true)] = args.back();
        } else if (kind == automation::InvokeKind::PropertyGet) {
            // A member never put and not preset in values reads as the integer 0.
            auto it = values.find(keyOf(id, args, false));
            return it != values.end() ? it->second : automation::Variant::fromI4(0);
        }
        return {};
    }

    // The calls of one member, in order.
    std::vector<Call> callsOf(automation::DispId id) const {
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.id == id)
                found.push_back(call);
        }
        return found;
    }

    std::vector<Call> calls;
    std::map<std::string, automation::Variant> values;
    std::function<void(const Call&)> onCall;

  private:
    // Builds the id followed by "/" and the text of each index argument. A put carries its new
    // value as the last argument, which is left out so that a put with indexes (i, value) and a
    // get with (i) meet at the same entry.
    static std::string keyOf(automation::DispId id, std::span<const automation::Variant> args,
                             bool lastIsValue) {
        std::string key = std::to_string(id);
        const size_t indexes = lastIsValue && !args.empty() ? args.size() - 1 : args.size();
        for (size_t i = 0; i < indexes; ++i)
            key += "/" + args[i].toString();
        return key;
    }
};

// A host whose event queue the test fills: doEvents runs what is queued.
class FakeHost : public velmora::WindowHost {
  public:
    struct Message {
        std::string text;
        std::string title;
        velmora::MessageIcon icon;
    };

    void doEvents() override {
        ++doEventsCount;
        runQueued();
    }
    void waitForEvents(int) override {
        ++waitCount;
        runQueued();
    }
    // The waits are told, not waited.
    void pause(double seconds) override { pauses.push_back(seconds); }
    void messageBox(std::string_view text, std::string_view title,
                    velmora::MessageIcon icon) override {
        messages.push_back({std::string(text), std::string(title), icon});
    }
    // The answer is not used up: each open or save dialog gets nextFile until the test changes it,
    // and nothing while it is unset.
    std::optional<std::string> openFileDialog(std::string_view, std::string_view) override {
        return nextFile;
    }
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view) override {
        return nextFile;
    }
    void endProgram() override { ended = true; }
    bool setClipboardImage(const raster::Bitmap& image) override {
        clipboard = image;
        return true;
    }
    bool setClipboardText(const std::string& text) override {
        clipboardText = text;
        return true;
    }
    std::optional<std::string> askText(std::string_view, std::string_view,
                                       std::string_view) override {
        return nextAnswer;
    }
    // Lands in the same list as message boxes, so a test counting messages counts this too.
    void aboutBox(std::string_view title, std::string_view line, std::string_view) override {
        messages.push_back({std::string(line), std::string(title), velmora::MessageIcon::None});
    }
    // With pictureError set it throws before recording, so pictures holds only the saves that
    // succeeded.
    void savePicture(velmora::WindowPicture picture, const std::string& path) override {
        if (!pictureError.empty())
            throw std::runtime_error(pictureError);
        pictures.emplace_back(picture, path);
    }

    void showDialog(velmora::PanelModel& dialog) override {
        shownDialog = &dialog;
        ++dialogShows;
    }
    // Closing a dialog other than the one last shown leaves shownDialog as it is.
    void closeDialog(velmora::PanelModel& dialog) override {
        if (shownDialog == &dialog)
            shownDialog = nullptr;
    }

    // Runs `action` at the n-th event turn from now (1 = the next one).
    void atEventTurn(int n, std::function<void()> action) {
        // Stored as an absolute turn: after 5 turns, n = 3 is kept as 8 and runs in the third turn
        // from now, because the counters go up before the queue is run.
        scheduled.emplace_back(eventTurns() + n, std::move(action));
    }

    // Both kinds of turn count alike; pause neither counts nor runs queued actions.
    int eventTurns() const { return doEventsCount + waitCount; }

    int doEventsCount = 0;
    int waitCount = 0;
    std::vector<double> pauses;
    std::vector<Message> messages;
    std::optional<std::string> nextFile;
    bool ended = false;
    std::optional<raster::Bitmap> clipboard;
    std::string clipboardText;
    std::optional<std::string> nextAnswer;  // what a dialog asking for a value returns
    std::vector<std::pair<velmora::WindowPicture, std::string>> pictures;
    std::string pictureError;  // set: saving a picture fails with it
    // The dialog on screen, and how often one was shown.
    velmora::PanelModel* shownDialog = nullptr;
    int dialogShows = 0;

  private:
    void runQueued() {
        for (auto it = scheduled.begin(); it != scheduled.end();) {
            if (it->first <= eventTurns()) {
                // Taken off the queue before it runs, so that it runs once.
                auto action = std::move(it->second);
                it = scheduled.erase(it);
                action();
            } else {
                ++it;
            }
        }
    }
    std::vector<std::pair<int, std::function<void()>>> scheduled;
};

// A sound input that hands out prepared buffers; a capture with none left times out.
class FakeSoundInput : public audio::SoundInput {
  public:
    struct Shared {
        bool opens = true;
        int openCount = 0;
        int resetCount = 0;
        int closeCount = 0;
        // Left unset, each capture on an open input succeeds with silence instead of timing out.
        std::function<std::vector<int16_t>()> nextBuffer;  // empty result: time out
    };

    explicit FakeSoundInput(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    bool open(int) override {
        ++shared_->openCount;
        // The setting is read at each opening, so changing opens later affects the next open, not
        // an input already open.
        open_ = shared_->opens;
        return open_;
    }
    bool isOpen() const override { return open_; }
    void start() override {}
    audio::CaptureResult capture(std::span<int16_t> interleaved,
                                 std::chrono::milliseconds) override {
        // Cleared first, so a failed or timed-out capture leaves zeros, and a prepared buffer
        // shorter than the request is followed by silence. A longer one is cut off.
        std::fill(interleaved.begin(), interleaved.end(), 0);
        if (!open_)
            return audio::CaptureResult::Failed;
        const std::vector<int16_t> buffer =
            shared_->nextBuffer ? shared_->nextBuffer() : std::vector<int16_t>(2048, 0);
        if (buffer.empty())
            return audio::CaptureResult::TimedOut;
        std::copy_n(buffer.begin(), std::min(buffer.size(), interleaved.size()),
                    interleaved.begin());
        return audio::CaptureResult::Done;
    }
    void reset() override { ++shared_->resetCount; }
    void close() override {
        ++shared_->closeCount;
        open_ = false;
    }
    std::string lastError() const override { return "no device"; }

  private:
    std::shared_ptr<Shared> shared_;
    bool open_ = false;
};

}  // namespace apptest
