/*
 * Opens a control library, looks up its create and destroy functions, and makes controls whose
 * smart pointer gives them back to the library that created them.
 */
#include "automation/loader.h"

#include <dlfcn.h>

namespace automation {

namespace {

constexpr const char* kCreateEntry = "velmora_create_control";
constexpr const char* kDestroyEntry = "velmora_destroy_control";

// dlerror returns null when there is nothing to report, which a std::string cannot be built from.
std::string lastDlError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

}  // namespace

void ControlDeleter::operator()(Control* control) const {
    if (control == nullptr)
        return;
    if (destroy_ != nullptr) {
        destroy_(control);
    } else {
        // A default-constructed deleter has no library function and treats the control as made by
        // plain new.
        delete control;
    }
}

ControlLibrary::ControlLibrary(const std::string& path) : path_(path) {
    // A bare file name would make dlopen search the system's library folders; the host means
    // the file at this path.
    const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
    // Clears an error left by earlier calls, so that the message below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here and not in a later call; RTLD_LOCAL keeps the
    // library's symbols from serving libraries loaded afterwards.
    handle_ = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw LoadError("cannot load control library " + path + ": " + lastDlError());
    }
    create_ = reinterpret_cast<ControlFactory>(dlsym(handle_, kCreateEntry));
    destroy_ = reinterpret_cast<ControlDestroyer>(dlsym(handle_, kDestroyEntry));
    const char* missing = create_ == nullptr    ? kCreateEntry
                          : destroy_ == nullptr ? kDestroyEntry
                                                : nullptr;
    if (missing != nullptr) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        dlclose(handle_);
        throw LoadError("control library " + path + " has no entry point " + missing);
    }
}

ControlLibrary::~ControlLibrary() {
    dlclose(handle_);
}

ControlPtr ControlLibrary::create(const std::string& progId, Site& site) const {
    Control* control = create_(progId.c_str(), &site);
    if (control == nullptr) {
        throw LoadError("control library " + path_ + " does not hold the control \"" + progId +
                        "\"");
    }
    // The deleter holds a pointer into the library's code, which is why the library must outlive
    // the control.
    return ControlPtr(control, ControlDeleter(destroy_));
}

}  // namespace automation
