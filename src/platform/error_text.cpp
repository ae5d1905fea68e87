#include "platform/error_text.h"

#include <cstring>

namespace tavio {

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace tavio
