/*
 * Talks to the standard streams through their raw descriptors: the Stream values are the
 * descriptor numbers themselves, so a cast is enough.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_all.h"

namespace tavio {

bool IsTerminal(Stream stream) {
    return isatty(static_cast<int>(stream)) == 1;
}

int TerminalColumns(Stream stream) {
    struct winsize size {};
    if (ioctl(static_cast<int>(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

std::optional<std::string> ReadInputLine() {
    std::string line;
    // One byte per read leaves what follows the newline in the kernel for the next reader.
    for (;;) {
        char c;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        // Unfinished last line "ab" is still returned.
        if (got == 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (got < 0) return std::nullopt;  // EINTR included: the interrupt answers the question
        if (c == '\n') return line;
        line += c;
    }
}

void WriteStream(Stream stream, const std::string& text) {
    WriteAll(static_cast<int>(stream), text.data(), text.size());
}

}  // namespace tavio
