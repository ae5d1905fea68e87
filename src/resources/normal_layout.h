#pragma once

#include "resources/resource_data.h"

namespace tavio {

// The program's own resource set, the normal layout.
const TavioResourceTable& NormalLayoutResources();

}  // namespace tavio
