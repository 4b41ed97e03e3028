#pragma once

namespace support {

/// A place in a service's source. As a default argument it is the place of the call.
struct Here {
    Here(int callLine = __builtin_LINE(), const char* callFile = __builtin_FILE()) : line(callLine), file(callFile) {}

    int line;
    const char* file;
};

/// The text of a trace line, with the place in the service that it is written for. Where a helper takes one as an
/// optional argument, leaving it out chooses the service's usual wording.
struct Message {
    Message(const char* messageText = nullptr, int line = __builtin_LINE(), const char* file = __builtin_FILE())
        : text(messageText), here(line, file)
    {}
    Message(const char* messageText, Here place) : text(messageText), here(place) {}

    /// This message, or another text at the same place if it has none.
    Message Or(const char* usual) const { return {text != nullptr ? text : usual, here}; }
    /// Another text at the same place.
    Message Saying(const char* other) const { return {other, here}; }

    const char* text;
    Here here;
};

} // namespace support
