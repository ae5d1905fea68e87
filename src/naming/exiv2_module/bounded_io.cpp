#include "naming/exiv2_module/bounded_io.h"

#include <algorithm>

namespace tavio {

BoundedIo::BoundedIo(const std::string& path, std::uint64_t budget, std::chrono::milliseconds time)
    : Exiv2::FileIo(path), m_left(budget), m_deadline(std::chrono::steady_clock::now() + time) {}

void BoundedIo::Charge(std::uint64_t cost) {
    cost = std::max(cost, kCallCost);
    if (m_spent || cost > m_left || std::chrono::steady_clock::now() > m_deadline) {
        m_spent = true;
        throw Exiv2BudgetSpent();
    }
    m_left -= cost;
}

Exiv2::DataBuf BoundedIo::read(long rcount) {
    Charge(rcount > 0 ? static_cast<std::uint64_t>(rcount) : 0);
    return Exiv2::FileIo::read(rcount);
}

long BoundedIo::read(Exiv2::byte* buf, long rcount) {
    Charge(rcount > 0 ? static_cast<std::uint64_t>(rcount) : 0);
    return Exiv2::FileIo::read(buf, rcount);
}

int BoundedIo::getb() {
    // One byte at a time is how a reader scans markers: charged as one byte, with the clock
    // and the call cost checked every kCallCost bytes.
    if (++m_bytes_since_charge >= kCallCost) {
        m_bytes_since_charge = 0;
        Charge(kCallCost);
    }
    return Exiv2::FileIo::getb();
}

int BoundedIo::seek(long offset, Position pos) {
    Charge(0);
    return Exiv2::FileIo::seek(offset, pos);
}

Exiv2::byte* BoundedIo::mmap(bool writeable) {
    // A mapping reads only what the parser then touches, within the file.
    Charge(0);
    return Exiv2::FileIo::mmap(writeable);
}

}  // namespace tavio
