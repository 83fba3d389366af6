/*
 * Asks the kernel for the length first, then for that many bytes, and returns them as a vector,
 * closing the node whether or not the two requests succeed.
 */
#include "hid/hidraw_descriptor.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace hid {

std::optional<std::vector<uint8_t>> readHidrawDescriptor(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> result;
    int size = 0;
    hidraw_report_descriptor descriptor{};
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size >= 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        // HIDIOCGRDESC takes the number of bytes to copy from this field, so it must be set before
        // the call.
        descriptor.size = static_cast<uint32_t>(size);
        if (::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0)
            result.emplace(descriptor.value, descriptor.value + descriptor.size);
    }
    ::close(fd);
    return result;
}

}  // namespace hid
