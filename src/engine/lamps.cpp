#include "engine/lamps.h"

namespace tavio {

void Lamps::Use(const std::string& source_dir) {
    auto found = m_letters.find(source_dir);
    if (found == m_letters.end())
        found = m_letters.emplace(source_dir, LetterOfPath(source_dir, m_volumes)).first;
    const char letter = found->second;
    if (letter >= 'a' && letter <= 'z')
        m_index = letter - 'a';
    else if (letter >= 'A' && letter <= 'Z')
        m_index = letter - 'A';
    else
        m_index = -1;
}

void Lamps::Set(int value) {
    if (m_index >= 0) m_observer.SetLamp(m_index, value);
}

}  // namespace tavio
