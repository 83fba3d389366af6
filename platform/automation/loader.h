#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "automation/control.h"

namespace automation {

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ControlFactory = Control* (*)(const char*, Site*);
using ControlDestroyer = void (*)(Control*);

class ControlDeleter {
public:
    ControlDeleter() = default;
    explicit ControlDeleter(ControlDestroyer destroy) : destroy_(destroy) {}
    void operator()(Control* control) const;

private:
    ControlDestroyer destroy_ = nullptr;
};

using ControlPtr = std::unique_ptr<Control, ControlDeleter>;

// A control library opened with dlopen; it stays loaded as long as this object lives, so
// destroy the controls first.
class ControlLibrary {
public:
    // Raises LoadError naming the library and the reason (missing file, missing entry point).
    explicit ControlLibrary(const std::string& path);
    ~ControlLibrary();
    ControlLibrary(const ControlLibrary&) = delete;
    ControlLibrary& operator=(const ControlLibrary&) = delete;

    // Raises LoadError naming the library and the identifier when it does not hold it.
    ControlPtr create(const std::string& progId, Site& site) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    ControlFactory create_ = nullptr;
    ControlDestroyer destroy_ = nullptr;
};

}  // namespace automation
