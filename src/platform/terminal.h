#pragma once

#include <optional>
#include <string>

namespace tavio {

enum class Stream { kInput = 0, kOutput = 1, kError = 2 };

// Whether the stream is a terminal (not a pipe, file or /dev/null).
bool IsTerminal(Stream stream);

// Width of the terminal in columns; 80 when it cannot be asked.
int TerminalColumns(Stream stream);

// Reads one line from standard input without its line end. Nothing at the end of the input,
// on an error, or when a signal interrupted the wait (Ctrl-C while a question is open).
std::optional<std::string> ReadInputLine();

// Writes the bytes to the stream at once, unbuffered; partial writes are continued.
void WriteStream(Stream stream, const std::string& text);

}  // namespace tavio
