// The fast scPDSI scan against the plain one: on the same data file and
// search both must leave the same console output, series and cell-list files,
// exit status, cell count and last year record, whether the fast scan takes
// the file whole or hands over to the plain scan at a block it leaves.
// Batches are made small, so that blocks cross many of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pdsi/block_batch.h"
#include "pdsi/cell_search.h"
#include "pdsi/lattice.h"
#include "pdsi/longitude_test.h"
#include "textio/record_source.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace terravex::pdsi {
namespace {

using textio_test::read_file;
using textio_test::write_file;

constexpr std::size_t kSmallBatch = 4096;

struct Cell {
  int x, y;
  float lon, lat;
};

std::string header(const Cell& c) {
  char text[64];
  std::snprintf(text, sizeof text, "Grid-ref=%5d%4d lon/lat=%8.2f%8.2f", c.x, c.y, c.lon, c.lat);
  return text;
}

// Values of every width a year record holds, the 16-bit limits among them.
std::string year_record(int cell, int year) {
  std::string text;
  for (int month = 0; month < 12; ++month) {
    const int pick = (cell * 31 + year * 7 + month) % 23;
    int value = (cell * 997 + year * 131 + month * 17) % 2000 - 1000;
    if (pick == 0) value = 32767;
    if (pick == 1) value = -32768;
    if (pick == 2) value = 0;
    if (pick == 3) value = -7;
    char field[16];
    std::snprintf(field, sizeof field, "%6d", value);
    text += field;
  }
  return text;
}

// Cells scattered over the globe in the file's longitudes, every year from 1901.
std::vector<Cell> cells(bool lon360, int count) {
  std::vector<Cell> list;
  const float special360[] = {0.25f, 179.75f, 180.0f, 180.25f, 350.25f, 359.75f, 5.25f, 10.0f};
  const float special180[] = {-179.75f, -170.0f, 170.25f, 179.75f, 180.0f, -0.25f, 0.25f, 5.25f};
  for (int n = 0; n < count; ++n) {
    float lon = lon360 ? 0.25f + static_cast<float>((n * 37) % 720) * 0.5f
                       : -179.75f + static_cast<float>((n * 37) % 720) * 0.5f;
    if (n % 5 == 0) lon = (lon360 ? special360 : special180)[(n / 5) % 8];
    const float lat =
        -55.75f + static_cast<float>((n * 13) % 60) * 0.5f + (n % 3 == 0 ? 60.0f : 0.0f);
    // Grid Y fills its field, so that a header read a column off reads other values.
    list.push_back({100 + (n * 7) % 600, 1000 + n, lon, lat});
  }
  return list;
}

std::string data_file(const std::vector<Cell>& list, int years,
                      const std::string& line_end = "\n") {
  std::string text;
  for (std::size_t n = 0; n < list.size(); ++n) {
    text += header(list[n]) + line_end;
    for (int year = 0; year < years; ++year)
      text += year_record(static_cast<int>(n), year) + line_end;
  }
  return text;
}

// The search as getpdsi sets it up.
struct Params {
  std::int32_t VARTYPE = 11;
  std::int32_t MXYR = 1905;
  std::int32_t YRMIN = 1902, YRMAX = 1904;
  float MNLAT = -90, MXLAT = 90, MNLON = 0, MXLON = 360;
  float spacing = 0;  // a coarser lattice when above 0
};

struct Outcome {
  int status = -1;
  std::string console, errors, series, cell_list;
  bool operator==(const Outcome&) const = default;
};

constexpr int kIU = 13, kOU1 = 14, kOU2 = 15;

// Runs one scan in a child process (the scan stops the program on a bad
// record) and collects everything it leaves.
Outcome scan(const std::string& data, const Params& p, bool fast, std::size_t batch_bytes) {
  const std::string dir = textio_test::make_temp_dir();
  write_file(dir + "/pdsi.dat", data);
  const textio_test::ChildResult child = textio_test::run_child(
      [&] {
        textio::open_read(kIU, dir + "/pdsi.dat", textio::UnendedLine::ends_file);
        textio::open_unknown(kOU1, dir + "/out.TSF");
        textio::open_unknown(kOU2, dir + "/out.XY");
        std::array<float, 360> lats{};
        std::array<float, 720> lons{};
        const bool split = p.MNLON > p.MXLON;
        int KK = 0, JJ = 0;
        if (p.spacing > 0) {
          KK = build_lattice_latitudes(p.MNLAT, p.MXLAT, p.spacing, lats);
          JJ = build_lattice_longitudes(p.MNLON, p.MXLON, p.spacing, p.VARTYPE, split, lons);
        }
        std::array<std::int16_t, 12> IDATA2{};
        const std::string tag = "scPDSI.dat. ";
        const std::string label = textio::fixed("RFMT=(1x,i4,12f6.2)", 35);
        const int variant = longitude_test_variant(split, p.VARTYPE);
        const CellSearch search{.IU = kIU,
                                .OU1 = kOU1,
                                .OU2 = kOU2,
                                .MXLINE = p.MXYR - 1901 + 1,
                                .MSKIP = p.YRMIN - 1901,
                                .MSKIP2 = p.MXYR - p.YRMAX,
                                .YRMIN = p.YRMIN,
                                .YRMAX = p.YRMAX,
                                .VARTYPE = p.VARTYPE,
                                .variant = variant,
                                .MNLAT = p.MNLAT,
                                .MXLAT = p.MXLAT,
                                .MNLON = p.MNLON,
                                .MXLON = p.MXLON,
                                .REDUX = p.spacing > 0,
                                .lattice_lons = std::span<const float>(lons).first(JJ),
                                .lattice_lats = std::span<const float>(lats).first(KK),
                                .echo_format = cell_echo_format(variant),
                                .tag = tag,
                                .label = label,
                                .record = IDATA2};
        std::int32_t NUMGRID = 0;
        if (fast) {
          scan_cells(search, NUMGRID, batch_bytes);
        } else {
          scan_cells_plain(search, NUMGRID);
        }
        textio::write(textio::kConsole, "(1x,'NUMGRID',i6,' IDATA2',12i7)",
                      {std::int64_t{NUMGRID}, std::span<const std::int16_t>(IDATA2)});
      },
      "\n\n");
  Outcome out{child.status, child.out, child.err, read_file(dir + "/out.TSF"),
              read_file(dir + "/out.XY")};
  std::system(("rm -rf " + dir).c_str());
  return out;
}

// The fast scan with small batches and with full-size ones, each against the
// plain scan; returns the plain outcome.
Outcome expect_same(const std::string& data, const Params& p) {
  const Outcome plain = scan(data, p, false, 0);
  EXPECT_EQ(scan(data, p, true, kSmallBatch), plain);
  EXPECT_EQ(scan(data, p, true, 0), plain);
  return plain;
}

struct Case {
  const char* name;
  std::string data;
  Params params;
};

TEST(PdsiFastScan, SameAsThePlainScan) {
  const std::vector<Cell> east = cells(true, 60);
  const std::vector<Cell> west = cells(false, 60);
  const std::string lf = data_file(east, 5);
  const Params world{};
  Params box;
  box.MNLAT = 5.0f, box.MXLAT = 20.0f, box.MNLON = 5.0f, box.MXLON = 200.0f;
  Params wrapped360;
  wrapped360.MNLON = 350.0f, wrapped360.MXLON = 10.0f;
  Params wrapped180;
  wrapped180.VARTYPE = 7, wrapped180.MNLON = 170.0f, wrapped180.MXLON = -170.0f;
  Params plain180;
  plain180.VARTYPE = 7, plain180.MNLON = -180.0f, plain180.MXLON = 180.0f;
  Params lattice = world;
  lattice.spacing = 1.0f;
  Params all_years;
  all_years.YRMIN = 1901, all_years.YRMAX = 1905;
  Params last_year;
  last_year.YRMIN = last_year.YRMAX = 1905;

  const Case cases[] = {
      {"world, LF", lf, world},
      {"world, CR LF", data_file(east, 5, "\r\n"), world},
      {"box: cells kept and passed over", lf, box},
      {"wrapped across 0/360", lf, wrapped360},
      {"-180..180 file, wrapped across 180", data_file(west, 5), wrapped180},
      {"-180..180 file, whole", data_file(west, 5, "\r\n"), plain180},
      {"coarser lattice", lf, lattice},
      {"every year wanted", lf, all_years},
      {"only the last year wanted", lf, last_year},
      {"empty file", "", world},
      {"only a line without its line end", header(east[0]), world},
      {"a blank line after the last block", lf + "\n", world},
      {"one year record per block", data_file(east, 1),
       Params{.MXYR = 1901, .YRMIN = 1901, .YRMAX = 1901}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome plain = expect_same(c.data, c.params);
    EXPECT_EQ(plain.status, 0);
  }
}

// Records the fast scan must convert as the statements do, or leave to them:
// fields not in the form "12i6" writes, values too wide for 16 bits, records
// that cannot be read, TABs and stray CRs, in wanted and in unwanted years.
TEST(PdsiFastScan, SameAsThePlainScanOnUnusualRecords) {
  const std::vector<Cell> east = cells(true, 40);
  const std::string lf = data_file(east, 5);
  // Record `line` (0 the header) of block `block`, replaced; blocks of six records.
  const auto with_line = [](std::string text, int block, int line, const std::string& record) {
    std::size_t at = 0;
    for (int n = 0; n < block * 6 + line; ++n) at = text.find('\n', at) + 1;
    std::size_t end = text.find('\n', at);
    if (end > at && text[end - 1] == '\r') --end;
    return text.replace(at, end - at, record);
  };
  const auto with_year = [&](std::string text, int block, int year, const std::string& record) {
    return with_line(std::move(text), block, year + 1, record);
  };
  const auto with_header = [&](std::string text, int block, const std::string& record) {
    return with_line(std::move(text), block, 0, record);
  };
  // A whole record whose field `k` is `field`, every other field as written.
  const auto one_field = [](int block, int year, int k, const std::string& field) {
    return year_record(block, year).replace(static_cast<std::size_t>(k) * 6, 6, field);
  };
  // Each field alone among fields in written form, so that it alone decides;
  // all of them can be read.
  std::string odd_fields = lf;
  const char* odd[] = {"    +5", "   007", "    -0", "      ", "  1 2 ",
                       "   -00", "    4 ", "0     ", "+     "};
  for (int n = 0; n < 9; ++n) {
    odd_fields = with_year(odd_fields, 2 + n % 3, 1 + n / 3,
                           one_field(2 + n % 3, 1 + n / 3, n % 12, odd[n]));
  }
  const std::string long_header = header(east[7]) + std::string(9000, 'x');
  std::string tab = with_year(lf, 9, 2, year_record(9, 2));
  tab[tab.find(year_record(9, 2)) + 3] = '\t';
  const Params p{};  // wanted years 1902 to 1904, every cell kept
  Params box;
  box.MNLAT = 5.0f, box.MXLAT = 20.0f, box.MNLON = 5.0f, box.MXLON = 200.0f;

  const Case cases[] = {
      {"fields the edit would not write back unchanged", odd_fields, p},
      {"a short year record", with_year(lf, 4, 2, "   12    -3"), p},
      {"the last year record read is short, CR LF",
       with_year(data_file(east, 5, "\r\n"), 39, 3, "   12    -3"), p},
      {"the last year record read is empty", with_year(lf, 39, 3, ""), p},
      {"an empty year record", with_year(lf, 4, 3, ""), p},
      {"a comma ends a field early", with_year(lf, 5, 1, "  1,2,3    44    55"), p},
      {"a letter in a wanted year", with_year(lf, 6, 2, "    1x"), p},
      {"a letter in an unwanted year", with_year(lf, 6, 0, "xxxxxx"), p},
      {"a value above 16 bits", with_year(lf, 8, 3, one_field(8, 3, 5, " 32768")), p},
      {"a value below 16 bits", with_year(lf, 8, 1, one_field(8, 1, 11, "-32769")), p},
      {"a value above 16 bits, short record", with_year(lf, 8, 3, "     1 32768"), p},
      {"an unreadable header", with_header(lf, 11, "Grid-ref=   1x   2 lon/lat=    1.25    2.25"),
       p},
      {"an unreadable header of a block passed over", with_header(lf, 11, "garbage   1 2 x"), box},
      {"a header far longer than a batch", with_header(lf, 7, long_header), p},
      {"a TAB in a wanted year", tab, p},
      {"a CR inside a header", with_header(lf, 12, header(east[12]).insert(20, "\r")), p},
      {"a CR inside an unwanted year", with_year(lf, 12, 4, "\r" + year_record(12, 4)), p},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(c.data, c.params);
  }
}

TEST(PdsiFastScan, SameAsThePlainScanOnFilesCutAnywhere) {
  // Cut at every line end, just before it and inside every line.
  const std::vector<Cell> east = cells(true, 6);
  for (const std::string& line_end : {std::string("\n"), std::string("\r\n")}) {
    const std::string whole = data_file(east, 3, line_end);
    Params p;
    p.MXYR = 1903, p.YRMIN = 1902, p.YRMAX = 1902;
    std::vector<std::size_t> cuts;
    for (std::size_t at = whole.find('\n'); at != std::string::npos;
         at = whole.find('\n', at + 1)) {
      cuts.insert(cuts.end(), {at - line_end.size() + 1, at - 20, at, at + 1});
    }
    for (const std::size_t cut : cuts) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + (line_end.size() == 2 ? ", CR LF" : ", LF"));
      const std::string data = whole.substr(0, cut);
      const Outcome plain = scan(data, p, false, 0);
      EXPECT_EQ(scan(data, p, true, 256), plain);
    }
  }
}

// Against a fast scan that quietly left everything to the plain one: a plain
// file is taken whole, and an unusual one up to the block before the first
// record the plain scan must read.
TEST(PdsiFastScan, TakesPlainBlocksAndLeavesTheFirstUnusualOne) {
  const std::vector<Cell> east = cells(true, 50);
  const std::string lf = data_file(east, 5);
  std::string bad = lf;
  // A letter in a wanted year of block 33, and in an unwanted year before it.
  const std::size_t block_bytes = lf.size() / 50;
  bad[33 * block_bytes + bad.substr(33 * block_bytes).find('\n') + 80] = 'x';
  bad[20 * block_bytes + bad.substr(20 * block_bytes).find('\n') + 3] = 'x';
  const std::string dir = textio_test::make_temp_dir();
  struct Expectation {
    const std::string& data;
    BatchEnd end;
    std::int64_t taken;
  };
  const std::string crlf = data_file(east, 5, "\r\n");
  for (const Expectation& e :
       {Expectation{lf, BatchEnd::end_of_file, 50}, Expectation{crlf, BatchEnd::end_of_file, 50},
        Expectation{lf.substr(0, lf.size() - 5), BatchEnd::hand_over, 49},
        Expectation{bad, BatchEnd::hand_over, 33}}) {
    write_file(dir + "/pdsi.dat", e.data);
    textio::open_read(kIU, dir + "/pdsi.dat", textio::UnendedLine::ends_file);
    std::array<std::int16_t, 12> IDATA2{};
    const CellSearch search{.IU = kIU,
                            .OU1 = kOU1,
                            .OU2 = kOU2,
                            .MXLINE = 5,
                            .MSKIP = 1,
                            .MSKIP2 = 1,
                            .YRMIN = 1902,
                            .YRMAX = 1904,
                            .VARTYPE = 11,
                            .MNLAT = -90,
                            .MXLAT = 90,
                            .MNLON = 0,
                            .MXLON = 360,
                            .echo_format = cell_echo_format(1),
                            .record = IDATA2};
    BlockBatches batches(search, *textio::RecordSource::of_unit(kIU), 0, kSmallBatch);
    BlockBatch batch;
    std::int32_t cells = 0;
    do {
      batches.make(batch);
      for (const BlockPiece& piece : batch.pieces) cells += piece.accepted;
    } while (batch.end == BatchEnd::more);
    EXPECT_EQ(batch.end, e.end);
    EXPECT_EQ(batches.blocks_taken(), e.taken);
    EXPECT_EQ(cells, e.taken);
    textio::close(kIU);
  }
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace terravex::pdsi
