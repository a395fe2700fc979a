// Writes an scPDSI data file for tests and benchmarks: one block per land
// cell, a header record with the cell's grid X, grid Y, longitude and latitude
// in the columns the search reads, then one record of twelve 6-column values
// for every year from 1901 to the last year. The values are a fixed function
// of the cell, year and month, so a file can be made again byte for byte.
//
//   genpdsi FILE [--lon360 | --lon180] [--last-year Y] [--lats S N] [--lons W E]
//                [--land PERCENT] [--crlf]
//   genpdsi --help
//
// Defaults: longitudes 0..360 as the world files give them, last year 2009,
// every cell centre of the globe, all of them land. --lats and --lons keep the
// cell centres within those bounds (inclusive, in the file's convention; W above
// E wraps); --land keeps about that percentage of the cells. A full-size world
// file: genpdsi world.scPDSI.dat --lats -55.75 83.75 --land 26

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
  std::string path;
  bool lon360 = true;
  int last_year = 2009;
  double south = -90.0, north = 90.0;
  double west = 0.0, east = 360.0;
  bool lons_given = false;
  int land_percent = 100;
  bool crlf = false;
};

constexpr const char* kUsage =
    "usage: genpdsi FILE [--lon360|--lon180] [--last-year Y] [--lats S N] "
    "[--lons W E] [--land PERCENT] [--crlf]\n";

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "genpdsi: %s\n", why);
  std::fputs(kUsage, stderr);
  std::exit(2);
}

[[noreturn]] void help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "Writes an scPDSI data file: for each land cell a header line (grid X, grid Y,\n"
      "longitude, latitude of the cell centre), then one line of twelve monthly\n"
      "values per year from 1901. The values are the same on every machine.\n"
      "\n"
      "  FILE              the file to write (an existing one is written over)\n"
      "  --lon360          longitudes 0 to 360, centres 0.25 to 359.75 (the default)\n"
      "  --lon180          longitudes -180 to 180, centres -179.75 to 179.75\n"
      "  --last-year Y     the last year written, 1901 or later (default 2009)\n"
      "  --lats S N        only cells whose centre latitude is from S to N,\n"
      "                    inclusive (default every latitude)\n"
      "  --lons W E        only cells whose centre longitude is from W to E,\n"
      "                    inclusive, in the longitudes chosen above; W above E\n"
      "                    wraps across 0/360, or across 180 with --lon180\n"
      "                    (default every longitude)\n"
      "  --land PERCENT    keep about PERCENT per cent of those cells, the same ones\n"
      "                    every time; the rest are left out (default 100)\n"
      "  --crlf            end lines with CR LF instead of LF\n"
      "  --help            print this text and exit\n"
      "\n"
      "It reports the number of cells written on the error output.\n",
      stdout);
  std::exit(0);
}

double number(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0') usage("not a number");
  return value;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto need = [&](int count) {
      if (i + count >= argc) usage("missing value");
    };
    if (arg == "--help") {
      help();
    } else if (arg == "--lon360") {
      o.lon360 = true;
    } else if (arg == "--lon180") {
      o.lon360 = false;
    } else if (arg == "--last-year") {
      need(1);
      o.last_year = static_cast<int>(number(argv[++i]));
    } else if (arg == "--lats") {
      need(2);
      o.south = number(argv[++i]);
      o.north = number(argv[++i]);
    } else if (arg == "--lons") {
      need(2);
      o.west = number(argv[++i]);
      o.east = number(argv[++i]);
      o.lons_given = true;
    } else if (arg == "--land") {
      need(1);
      o.land_percent = static_cast<int>(number(argv[++i]));
    } else if (arg == "--crlf") {
      o.crlf = true;
    } else if (!arg.empty() && arg[0] != '-' && o.path.empty()) {
      o.path = arg;
    } else {
      usage("unknown argument");
    }
  }
  if (o.path.empty()) usage("no file name");
  if (o.last_year < 1901) usage("last year before 1901");
  if (!o.lons_given && !o.lon360) {
    o.west = -180.0;
    o.east = 180.0;
  }
  return o;
}

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Right-aligned in `width` columns; the values written always fit.
void put_int(std::string& out, long value, int width) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%ld", value);
  out.append(static_cast<std::size_t>(width > length ? width - length : 0), ' ');
  out.append(digits, static_cast<std::size_t>(length));
}

// Cell centres are multiples of 0.25, exact in binary: "%8.2f" has no rounding to do.
void put_coordinate(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%8.2f", value);
  out += text;
}

bool in_longitudes(const Options& o, double lon) {
  if (o.west <= o.east) return o.west <= lon && lon <= o.east;
  return lon >= o.west || lon <= o.east;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  std::FILE* file = std::fopen(o.path.c_str(), "wb");
  if (file == nullptr) usage("cannot create the file");
  const std::string_view line_end = o.crlf ? "\r\n" : "\n";
  const double first_lon = o.lon360 ? 0.25 : -179.75;

  std::string out;
  out.reserve(1 << 20);
  long cells = 0;
  for (int row = 1; row <= 360; ++row) {
    const double lat = -89.75 + 0.5 * (row - 1);
    if (lat < o.south || lat > o.north) continue;
    for (int column = 1; column <= 720; ++column) {
      const double lon = first_lon + 0.5 * (column - 1);
      if (!in_longitudes(o, lon)) continue;
      const std::uint64_t cell = static_cast<std::uint64_t>(row) * 1000 + column;
      if (static_cast<int>(mix(cell) % 100) >= o.land_percent) continue;
      ++cells;
      out += "Grid-ref= ";
      put_int(out, column, 4);
      put_int(out, row, 4);
      out += " lon/lat=";
      put_coordinate(out, lon);
      put_coordinate(out, lat);
      out += line_end;
      for (int year = 1901; year <= o.last_year; ++year) {
        for (int month = 1; month <= 12; ++month) {
          const std::uint64_t h =
              mix(cell * 100000 + static_cast<std::uint64_t>(year) * 16 + month);
          put_int(out, static_cast<long>(h % 1201) - 600, 6);
        }
        out += line_end;
      }
      if (out.size() > (1 << 20) - 4096) {
        if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) usage("write failed");
        out.clear();
      }
    }
  }
  if (std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
    usage("write failed");
  }
  std::fprintf(stderr, "genpdsi: %ld cells, years 1901-%d\n", cells, o.last_year);
  return 0;
}
