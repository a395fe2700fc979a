// Arbitrary format texts and answers: every statement either works or fails
// with a reason; none crashes, hangs or builds a record the size of a count.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "textio_test_support.h"

namespace {

using textio::InItem;
using textio::OutItem;
using textio::detail::IoFailure;

// Draws a length from 0 to max_length inclusive, then that many characters, each picked from
// alphabet by modulo, so alphabet must not be empty.
std::string random_text(std::mt19937& random, std::string_view alphabet, std::size_t max_length) {
  std::string text;
  std::size_t length = random() % (max_length + 1);
  for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

// The fixed seed makes every round's format and records the same from run to run, so a format
// printed by a failed check can be tried again.
TEST(Robustness, ArbitraryFormats) {
  std::mt19937 random(12345);
  const std::int32_t row[4] = {1, -2, 30000, -999};
  for (int round = 0; round < 20000; ++round) {
    // The group opens with "(" but may never close, and the alphabet mixes edit letters, counts,
    // quotes and separators, so formats come with unclosed groups and quotes and long counts.
    std::string format = "(" + random_text(random, "0123456789 ixafIXAF.,/$')\"-", 14);
    const OutItem out[] = {std::int64_t{5}, 1.5f, std::span<const std::int32_t>(row),
                           std::string_view("ab")};
    textio_test::CaptureSink sink;
    try {
      // round % 5 hands over 0 to 4 items, so formats also meet too few items or none.
      textio::detail::formatted_write(sink, format, std::span<const OutItem>(out, round % 5));
    } catch (const IoFailure&) {
    }
    // The whole capture must stay under 20 × 32768 = 655360 characters, so a count such as
    // 99999999 in a format fails or stays small instead of building a record that long.
    EXPECT_LT(sink.text().size(), 20u * 32768u) << format;

    std::int16_t shorts[3] = {};
    float real = 0;
    char chars[4];
    const InItem in[] = {std::span<std::int16_t>(shorts), &real, std::span<char>(chars)};
    textio_test::GivenRecords records{random_text(random, " 0123456789-+.,eEdD*xn", 30),
                                      random_text(random, " 0123456789-+.,", 30)};
    try {
      // round % 4 gives 0 to 3 items, and only two records are given, so a format that wants a
      // third ends in GivenRecords' end_of_file failure.
      textio::detail::formatted_read(records, format, std::span<const InItem>(in, round % 4));
    } catch (const IoFailure&) {
    }
  }
}

TEST(Robustness, ArbitraryFreeFormAnswers) {
  std::mt19937 random(678);
  for (int round = 0; round < 20000; ++round) {
    std::int32_t ints[2] = {};
    float real = 0;
    bool logical = false;
    char chars[3];
    const InItem in[] = {std::span<std::int32_t>(ints), &real, &logical, std::span<char>(chars)};
    // free_read always takes all four items, so an answer may run on into the second record and
    // past it.
    textio_test::GivenRecords records{random_text(random, " \t0123456789-+.,/*'\"tTfFeEiInN", 25),
                                      random_text(random, " 0123456789,/*'", 25)};
    try {
      textio::detail::free_read(records, in);
    } catch (const IoFailure&) {
    }
  }
}

}  // namespace
