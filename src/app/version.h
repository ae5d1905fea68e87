#pragma once

namespace tavio {

// The program's version text, as shown by --version and the about box.
const char* VersionText();

}  // namespace tavio
