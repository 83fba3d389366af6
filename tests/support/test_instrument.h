#pragma once

#include <memory>
#include <string>
#include <utility>

#include "instrument/instrument.h"

namespace apptest {

// The instrument a test of the window's logic builds: given controls and sound input, its own
// program folder, start-up run or left to the test.
inline std::unique_ptr<velmora::Instrument> makeTestInstrument(
    velmora::WindowHost& host, velmora::ControlHandles controls,
    velmora::SoundInputFactory soundInput, std::string programFolder, bool startUp) {
    velmora::InstrumentSetup setup;
    setup.programFolder = std::move(programFolder);
    setup.soundInput = std::move(soundInput);
    setup.controls = controls;
    setup.startUp = startUp;
    return std::make_unique<velmora::Instrument>(host, std::move(setup));
}

}  // namespace apptest
