/*
 * Lists the receiver boards among the present HID interfaces and tries to open each for reading
 * and writing, which shows whether this user may. A failed hid_init gives an empty list, just as
 * when no board is present.
 */
#include "hid/board_finder.h"

#include <fcntl.h>
#include <hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hid/board_ids.h"

namespace hid {

std::vector<FoundBoard> findBoards() {
    std::vector<FoundBoard> boards;
    if (hid_init() != 0)
        return boards;
    // Product id 0 matches every product of the vendor; isBoardProduct narrows the list.
    hid_device_info* list = hid_enumerate(kBoardVendorId, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        if (!isBoardProduct(info->product_id))
            continue;
        FoundBoard board{info->path, info->product_id, {}};
        // Opened as the USB control opens it, for reading and writing.
        const int fd = ::open(info->path, O_RDWR | O_CLOEXEC);
        if (fd < 0)
            board.openError = std::strerror(errno);
        else
            ::close(fd);
        boards.push_back(std::move(board));
    }
    hid_free_enumeration(list);
    return boards;
}

}  // namespace hid
