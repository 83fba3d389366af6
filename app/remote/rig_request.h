#pragma once

#include <string>
#include <utility>
#include <vector>

#include "remote/rig_control.h"

// One request line as the command set reads it, and its answer before it is written in the
// client's form; shared by the files that answer the commands.
namespace velmora::remote {

struct RigControl::Request {
    std::string name;  // the long name, without the backslash
    std::string args;  // what follows the name, blanks around removed
};

struct RigControl::Answer {
    RigError error = RigError::Ok;
    // Returned values as key and value; a key of "" is written as the bare value.
    std::vector<std::pair<std::string, std::string>> values;
    bool endSession = false;

    static Answer failure(RigError error) { return {error, {}, false}; }
    static Answer value(std::string key, std::string text) {
        return {RigError::Ok, {{std::move(key), std::move(text)}}, false};
    }
};

}  // namespace velmora::remote
