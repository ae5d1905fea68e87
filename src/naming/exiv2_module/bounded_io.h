#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// libexiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace tavio {

// Thrown through libexiv2 when a file has cost its budget. Of no type the library knows, so no
// handler of its own swallows it and goes on reading.
struct Exiv2BudgetSpent {};

// A file read through libexiv2 with a budget: every read, byte, seek and mapping is charged
// (a call at least kCallCost, a read the bytes it asks for, before they are allocated), and
// the wall clock is checked on every call. A damaged file that sends one of the library's
// readers into a count-driven loop of failing reads (millions of sample descriptions in a
// QuickTime box) spends the budget in a few milliseconds instead of minutes.
class BoundedIo : public Exiv2::FileIo {
public:
    static constexpr std::uint64_t kCallCost = 256;

    BoundedIo(const std::string& path, std::uint64_t budget, std::chrono::milliseconds time);

    Exiv2::DataBuf read(long rcount) override;
    long read(Exiv2::byte* buf, long rcount) override;
    int getb() override;
    int seek(long offset, Position pos) override;
    Exiv2::byte* mmap(bool writeable = false) override;

    bool Spent() const { return m_spent; }

private:
    void Charge(std::uint64_t cost);

    std::uint64_t m_left;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_spent = false;
    std::uint64_t m_bytes_since_charge = 0;
};

}  // namespace tavio
