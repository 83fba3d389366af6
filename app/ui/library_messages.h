#pragma once

namespace velmora::ui {

// Unless `verbose`, keeps the libraries' own chatter off the terminal: Qt's debug, info and
// warning messages ("This plugin does not support propagateSizeHints()"), ALSA's
// "ALSA lib ..." lines and SoapySDR's log below its critical level ("[ERROR] avahi_client_new()
// failed"). Qt's and SoapySDR's critical and fatal messages, and everything the program says
// itself, still reach the error stream. Called once, before anything of Qt starts.
void showLibraryMessages(bool verbose);

}  // namespace velmora::ui
