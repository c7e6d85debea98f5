#pragma once

#include "core/arrays/array_store.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// How the system shows a date and a time: Qt-style patterns (d dd M MM yy yyyy, h hh H HH m mm
// s ss, AP ap A a; text in single quotes and every other character literal) and the texts
// the designator stands for. All UTF-8.
struct TextLayout
{
    std::string datePattern;
    std::string timePattern;
    std::string amText;
    std::string pmText;
};

// A piece of a date or time text that should have been a number and is not.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(std::string piece);

    const std::string& piece() const { return m_piece; }

private:
    std::string m_piece;
};

// For p = 1..k: removes the character (code point) at position p if it is not an ASCII digit;
// characters behind it move up and are not looked at again at p.
void digitFilter(std::string& text, int k);

struct StampFields
{
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads month, day, hour (as shown, no 24-hour conversion), minute and second from the texts
// by the layout's patterns; throws ConversionError for the first of them, in that order, that
// is not a number.
StampFields readStampFields(std::string_view date, std::string_view time, const TextLayout& layout);

enum class StampKind { Begin, End };

// Stores the digit-filtered texts in DateBegins/TimeBegins (or DateEnd/TimeEnd), then month,
// day, hour, minute, second at entry `run` of the matching time tables, each as soon as it is
// converted: a ConversionError leaves the fields before the bad one stored and the rest as
// they were.
void storeStamp(ArrayStore& store, StampKind kind, int run, std::string dateText,
                std::string timeText, const TextLayout& layout);

} // namespace core
