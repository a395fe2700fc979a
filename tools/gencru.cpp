// Writes synthetic CRU TS style grids for samples, tests and benchmarks: a raw
// data file (free-form integers, 10 to a line in 8-character columns) or a
// condensed file (720 five-character fields per row record). Rows run from the
// southernmost, 360 to a month, 12 months to a year, from January of the first
// year. Ocean cells are -999 throughout; land cells get deterministic values
// shaped like temperatures in tenths of a degree, now and then a missing month.
//
//   gencru raw|condensed FIRST_YEAR LAST_YEAR OUTPUT_FILE
//   gencru --help
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 360;
constexpr int kColumns = 720;
constexpr int kMissing = -999;

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Land comes in blocks of 5 x 5 degrees, about four blocks in ten, with whole
// integers only so every machine draws the same map.
bool is_land(int row, int column) {
  const std::uint64_t block = static_cast<std::uint64_t>((row - 1) / 10 * 100 + (column - 1) / 10);
  return mix(block * 7919 + 17) % 100 < 40;
}

int value(int year, int month, int row, int column) {
  const std::uint64_t key =
      ((static_cast<std::uint64_t>(year) * 16 + static_cast<std::uint64_t>(month)) * 512 +
       static_cast<std::uint64_t>(row)) *
          1024 +
      static_cast<std::uint64_t>(column);
  const std::uint64_t noise = mix(key);
  if (noise % 97 == 0) return kMissing;
  const int from_equator = row > 180 ? row - 181 : 180 - row;  // 0 .. 179
  const int season = (month <= 6 ? month - 1 : 13 - month) * 20;
  const int warm_north = row > 180 ? season : 100 - season;
  return 300 - from_equator * 3 + warm_north + static_cast<int>(noise % 41) - 20;
}

// Right-aligned decimal in `width` characters (the values always fit).
void put(char* field, int width, int number) {
  char digits[16];
  int n = 0;
  const bool negative = number < 0;
  unsigned magnitude = negative ? static_cast<unsigned>(-number) : static_cast<unsigned>(number);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[n++] = '-';
  std::memset(field, ' ', static_cast<std::size_t>(width - n));
  for (int i = 0; i < n; ++i) field[width - 1 - i] = digits[i];
}

constexpr const char* kUsage = "usage: gencru raw|condensed FIRST_YEAR LAST_YEAR OUTPUT_FILE\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "Writes a synthetic 0.5 degree grid of monthly values, the same on every machine.\n"
      "\n"
      "  raw          a raw data file: free-form integers, 10 to a line in\n"
      "               8-character columns, 72 lines to a grid row\n"
      "  condensed    a condensed file as Siftrow3 writes it: one line of 720\n"
      "               five-character fields per grid row\n"
      "  FIRST_YEAR   the first year written, 1901 or later\n"
      "  LAST_YEAR    the last year written, not before FIRST_YEAR\n"
      "  OUTPUT_FILE  the file to write (an existing one is written over)\n"
      "  --help       print this text and exit\n"
      "\n"
      "Rows run from the southernmost, 360 to a month, 12 months to a year. Ocean\n"
      "cells are -999; land cells hold temperatures in tenths of a degree, now and\n"
      "then with a missing month (-999).\n",
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return help();
  if (argc != 5) return usage();
  const std::string kind = argv[1];
  const bool raw = kind == "raw";
  if (!raw && kind != "condensed") return usage();
  const int first = std::atoi(argv[2]);
  const int last = std::atoi(argv[3]);
  if (first < 1901 || last < first) return usage();

  std::FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());

  // A raw row is 72 lines of 10 eight-character values; a condensed row is one
  // record of 720 five-character fields.
  const int width = raw ? 8 : 5;
  const int per_line = raw ? 10 : kColumns;
  const std::size_t line_length = static_cast<std::size_t>(width * per_line + 1);
  std::string row(static_cast<std::size_t>(kColumns / per_line) * line_length, ' ');

  std::vector<bool> land(static_cast<std::size_t>(kRows * kColumns));
  for (int j = 1; j <= kRows; ++j)
    for (int k = 1; k <= kColumns; ++k)
      land[static_cast<std::size_t>((j - 1) * kColumns + k - 1)] = is_land(j, k);

  for (int year = first; year <= last; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int j = 1; j <= kRows; ++j) {
        for (int k = 1; k <= kColumns; ++k) {
          const int v = land[static_cast<std::size_t>((j - 1) * kColumns + k - 1)]
                            ? value(year, month, j, k)
                            : kMissing;
          const std::size_t line = static_cast<std::size_t>((k - 1) / per_line);
          const std::size_t column = static_cast<std::size_t>((k - 1) % per_line);
          put(&row[line * line_length + column * static_cast<std::size_t>(width)], width, v);
          if (column + 1 == static_cast<std::size_t>(per_line))
            row[line * line_length + line_length - 1] = '\n';
        }
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) {
          std::perror(argv[4]);
          return 1;
        }
      }
    }
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[4]);
    return 1;
  }
  return 0;
}
