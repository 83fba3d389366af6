/*
 * Opens the one receiver the options select and hands out its parts. The constructor fills at most
 * one of scene_, sdr_, replay_ and wideband_, and the later methods decide by which of them is
 * set; with none set, sound comes from the ALSA device.
 */
#include "receivers/receiver_choice.h"

#include "audio/alsa_sound_input.h"
#include "hid/transport_factory.h"
#include "sim/simulation.h"
#include "sim/wideband_device.h"

namespace velmora::receivers {

ReceiverChoice::ReceiverChoice(const ReceiverOptions& options)
    : audioDevice_(options.audioDevice.empty() ? "default" : options.audioDevice),
      description_(receiverDescription(options)) {
    // Conflicting options are refused before any device or file is opened.
    if (const std::string conflict = receiverOptionsConflict(options); !conflict.empty())
        throw ReceiverError(conflict);
    try {
        if (options.demo) {
            kind_ = ReceiverKind::Simulated;
            scene_ =
                options.sceneFile.empty() ? sim::defaultScene() : sim::loadScene(options.sceneFile);
        } else if (!options.soapy.empty()) {
            kind_ = ReceiverKind::Sdr;
            sdr_.emplace(options.soapy, options.settle);
        } else if (!options.replay.empty() && options.wideband) {
            kind_ = ReceiverKind::Replay;
            auto replay = std::make_unique<recording::WidebandReplay>(options.replay);
            // The plain pointer is taken before the move, which leaves `replay` null. It points
            // into the object wideband_ owns, so it is valid only while wideband_ keeps that
            // object.
            widebandReplay_ = replay.get();
            wideband_ = std::move(replay);
        } else if (!options.replay.empty()) {
            kind_ = ReceiverKind::Replay;
            replay_.emplace(options.replay);
        }
    } catch (const sim::SceneError& e) {
        // Errors of the scene, SDR and recording code are rethrown as ReceiverError, so a caller
        // has one type to catch.
        throw ReceiverError(e.what());
    } catch (const soapy::DeviceError& e) {
        throw ReceiverError(e.what());
    } catch (const recording::RecordingError& e) {
        throw ReceiverError(e.what());
    }
}

std::string ReceiverChoice::hardware() const {
    switch (kind_) {
        case ReceiverKind::Simulated:
            return sim::kTransportName;
        case ReceiverKind::Sdr:
            return SdrSession::kHardware;
        case ReceiverKind::Replay:
            return ReplaySession::kHardware;
        case ReceiverKind::Board:
            break;
    }
    return std::string(hid::kHidTransport);
}

SoundInputFactory ReceiverChoice::start(bool paced) {
    if (scene_) {
        // The simulation is started before the factory is handed out, so the inputs it makes find
        // it running.
        sim::startSimulation(*scene_, paced);
        return [] { return sim::makeSoundInput(); };
    }
    if (sdr_)
        return sdr_->soundInput();
    if (replay_)
        return replay_->soundInput(paced);
    // The device name is copied into the lambda, so the factory does not depend on this object's
    // lifetime.
    return [device = audioDevice_] { return audio::makeAlsaSoundInput(device); };
}

receiver::WidebandReceiver* ReceiverChoice::wideband(bool paced) {
    // The device is made on the first call and kept, so `paced` has no effect on later calls. A
    // wideband replay opened by the constructor is returned as it is.
    if (!wideband_ && scene_) {
        // Down to the bottom of HF, where the built-in scene's carriers are: a dongle's tuner
        // starts at 24 MHz, but a demo that shows nothing would teach nothing.
        sim::DongleModel model;
        model.lowHz = 100e3;
        wideband_ = std::make_unique<sim::WidebandDevice>(*scene_, paced, model);
    }
    // A device paces itself.
    if (!wideband_ && sdr_)
        wideband_ = soapy::makeWidebandReceiver();
    // This is null for the board and for a replay that is not wideband. Ownership stays here, so
    // the caller must not delete the pointer.
    return wideband_.get();
}

void ReceiverChoice::attach(Instrument& instrument, WindowHost& host,
                            ReplaySession::MessageSink replayMessages) {
    if (sdr_)
        sdr_->attach(instrument, host);
    if (replay_)
        replay_->attach(instrument, std::move(replayMessages));
}

}  // namespace velmora::receivers
