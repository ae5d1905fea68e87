#include "app/version.h"

namespace tavio {

const char* VersionText() {
    return TAVIO_VERSION;
}

}  // namespace tavio
