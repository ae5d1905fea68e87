#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "resources/own_texts.h"

namespace tavio {

class TextTable;

// Why a step of a job failed, kept as words of the text table rather than as finished text, so
// that each front end says it in its own language: one of Tavio's own texts
// (resources/own_texts.h) filled with its values in order, each a further reason; or a text
// Tavio does not own (a path, a number, what a tool or library said); or the system's text of
// an error number.
class Reason {
public:
    Reason() = default;
    // A text as it was given: never translated.
    static Reason Given(std::string text);
    // Own text `id`, its "%s" filled with `values` in order.
    static Reason Own(int id, std::vector<Reason> values = {});
    // The system's text of the error number `error`.
    static Reason SystemError(int error);
    // A text handed up as finished English: the own text it is word for word, else as given.
    static Reason Said(std::string text);

    bool Empty() const { return m_id == 0 && m_error == 0 && m_given.empty(); }

    // For terminals, logs and tests: Tavio's own texts in English, the system's error texts
    // as the system gives them.
    std::string English() const;
    // In the words of `texts`, the system's error texts through `systemText` when given (it
    // answers the text of an error number in the front end's language).
    std::string In(const TextTable& texts,
                   const std::function<std::string(int error)>& systemText = {}) const;

private:
    std::string Render(const std::function<std::string(int id)>& own,
                       const std::function<std::string(int error)>& systemText) const;

    int m_id = 0;
    int m_error = 0;
    std::string m_given;
    std::vector<Reason> m_values;
};

// In English (test messages, logs).
std::ostream& operator<<(std::ostream& out, const Reason& reason);

}  // namespace tavio
