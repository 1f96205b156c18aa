#pragma once
// Decimal numbers in record texts. Move numbers and times in a real record are far smaller than
// LARGEST_RECORD_NUMBER; a larger one is damage. Sums and products of them are made in 64 bits
// and checked against it, so that nothing read can overflow an int.

namespace kesuramo {

// Also the longest time, in seconds, a move or a time control may take (about 115 days).
inline constexpr int LARGEST_RECORD_NUMBER = 9'999'999;

// Appends a decimal digit to `number`; false, leaving it as it was, when it would pass the largest.
inline bool appendDigit(int& number, char digit) {
    const long long next = number * 10LL + (digit - '0');
    if (next > LARGEST_RECORD_NUMBER) return false;
    number = static_cast<int>(next);
    return true;
}

} // namespace kesuramo
