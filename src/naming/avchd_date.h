#pragma once

#include <optional>

#include "naming/byte_source.h"
#include "naming/date_text.h"

namespace tavio {

// The recording date that AVCHD cameras put into the video stream of an MTS or M2TS file (the
// "MDPM" data of the first picture's user data), with its offset from UTC where the camera
// gave one. Only the first few MiB are looked at; nothing when no such date is found there.
std::optional<DateText> ReadAvchdDate(ByteSource& source);

}  // namespace tavio
