#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/window_context.h"
#include "measure/calibration.h"

namespace velmora {
class Acquisition;
class Oscillator;
class Sweep;
class WidebandMode;
}  // namespace velmora

namespace velmora::remote {

// Hamlib's answer codes ("RPRT n").
enum class RigError {
    Ok = 0,
    InvalidArgument = -1,  // RIG_EINVAL
    TimedOut = -5,         // RIG_ETIMEOUT
    IoError = -6,          // RIG_EIO
    Protocol = -8,         // RIG_EPROTO
    Rejected = -9,         // RIG_ERJCTED
    NotAvailable = -11,    // RIG_ENAVAIL
};

// The answer to one request line.
struct RigReply {
    std::string text;
    bool endSession = false;  // the client said quit: close after the answer
};

// The window's commands in Hamlib's network rig protocol (what `rigctl -m 2` and logging
// programs speak): one request line in, its answer out. Short and long forms (`F` /
// `\set_freq`), the extended response mode of a leading '+' (or ';', '|', ',' as the
// separator), the two requests a client makes to connect (`\chk_vfo`, `\dump_state`), and the
// instrument's own commands, all named `\velmora_...`.
//
// Every command acts through the instrument's verbs as a click does and runs on the window's
// thread between handlers. Nothing a client sends names a file or a program.
class RigControl {
  public:
    // Runs an action, which stands for a click on `control`, once the current request's answer
    // has gone out (starting the Run loop must not hold the answer until the loop ends).
    using RunLater = std::function<void(std::string control, std::function<void()> action)>;

    // While the window shows the wideband mode's traces, the frequency is the centre of its
    // range in hertz, and Run is its Run.
    RigControl(WindowContext& context, Oscillator& oscillator, Sweep& sweep,
               Acquisition& acquisition, WidebandMode& wideband, RunLater runLater);

    RigReply execute(std::string_view line);

    // The frequencies a client may set: 0 to the DDS clock.
    double maxFrequency() const;

    // Where the measurement commands read the receiver's calibration and attenuation from, at
    // each request (the window's calibration sets it); without one they answer in dBFS.
    using LevelScaleSource = std::function<measure::LevelScale()>;
    void readLevelScaleFrom(LevelScaleSource source) { levelScale_ = std::move(source); }

  private:
    struct Request;
    struct Answer;

    Answer setFreq(const Request& request);
    Answer getFreq();
    Answer getLevel(const Request& request);
    Answer dumpState();
    Answer setSpan(const Request& request);
    Answer getSpan();
    Answer setRun(const Request& request);
    Answer getRun();
    Answer getTrace();
    // The measurements over the trace the chart shows, in the level scale's unit.
    Answer getRbw();
    Answer getUnit();
    Answer getChannelPower(const Request& request);
    Answer getObw(const Request& request);
    Answer getNoise(const Request& request);
    Answer getPeaks(const Request& request);
    measure::LevelScale levelScale() const;
    // `body`'s answer over the chart's trace: not available while the chart shows none, an
    // invalid argument for what the measurement refuses.
    Answer measured(const std::function<Answer(const Trace&)>& body) const;
    bool widebandShown() const;

    WindowContext& ctx_;
    PanelModel& panel_;
    Oscillator& oscillator_;
    Sweep& sweep_;
    Acquisition& acquisition_;
    WidebandMode& wideband_;
    RunLater runLater_;
    LevelScaleSource levelScale_;
};

}  // namespace velmora::remote
