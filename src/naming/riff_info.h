#pragma once

#include <string>

#include "naming/byte_source.h"

namespace tavio {

// What an AVI file's RIFF chunks say of when it was made: the "IDIT" date as written ("Mon Mar
// 10 15:04:43 2003", "2009/10/27 12:14:34"), else the date of Nikon's tags (the "nctg" chunk of
// its "ncdt" list, "2012:09:10 20:52:00"); empty when there is neither. Only the headers are
// read; the movie data is stepped over.
std::string ReadRiffDate(ByteSource& source);

}  // namespace tavio
