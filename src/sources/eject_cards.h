#pragma once

#include <string>

namespace tavio {

// Text 108 of the text table: a drive that could not be ejected; the letter fills both %c.
std::string FormatEjectFailure(char letter);

// Where ejection reports a drive it could not eject; the caller shows the text in a message box
// with a warning icon and returns once the user has closed it.
class EjectMessages {
public:
    virtual ~EjectMessages() = default;
    virtual void ShowEjectWarning(const std::string& text) = 0;
};

// Ejects every removable drive named by an item of the comma-separated folder list, in order
// (two items on one drive make two attempts). -1 when no item names a removable drive, 0 when
// all were ejected, else the number of failures, each reported through messages at once.
int EjectCards(const std::string& list, EjectMessages& messages);

// Ejects one drive by its letter; true when its volume was unmounted (whether or not the medium
// then ejected).
bool EjectVolume(char letter);

}  // namespace tavio
