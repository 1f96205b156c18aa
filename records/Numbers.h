#pragma once
// Decimal numbers in record texts. Times and move numbers in a real record are small; a number
// beyond LARGEST_RECORD_NUMBER is damage, and stopping there keeps every sum of them inside int.

#include <climits>

namespace kesuramo {

inline constexpr int LARGEST_RECORD_NUMBER = 99'999;
// The longest time a record may state, in seconds: the largest number of hours.
inline constexpr int LONGEST_RECORD_SECONDS = LARGEST_RECORD_NUMBER * 3600;
static_assert(LONGEST_RECORD_SECONDS <= INT_MAX / 4, "sums of a few record times must fit in int");

// Appends a decimal digit to `number`; false, leaving it as it was, when it would pass the largest.
inline bool appendDigit(int& number, char digit) {
    const int next = number * 10 + (digit - '0');
    if (next > LARGEST_RECORD_NUMBER) return false;
    number = next;
    return true;
}

} // namespace kesuramo
