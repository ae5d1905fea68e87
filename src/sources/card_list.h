#pragma once

#include <functional>
#include <string>

namespace tavio {

// Rebuilds the detected card list (carddir): the DCIM folder of every accessible removable
// drive that holds one ("<mount point>/DCIM/"), or the whole card ("<mount point>/") when
// whole_card (m_CHECK_OTHERTHANDCIM) is set, joined by "," in letter order; empty without cards.
void RefreshCardList(std::string& out, bool whole_card);

// The new-card test of auto-start: true when list names a drive that lastcarddir did not.
// lastcarddir becomes list whenever the two differ (ignoring case).
bool IsNewCardPresent(const std::string& list, std::string& lastcarddir);

// The same with the letter of each item asked through letter_of.
bool IsNewCardPresent(const std::string& list, std::string& lastcarddir,
                      const std::function<char(const std::string&)>& letter_of);

}  // namespace tavio
