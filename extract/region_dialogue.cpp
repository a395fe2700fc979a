// The search region: four bounds typed at the console, each tested as it is
// typed, shown as an area diagram and confirmed.
#include <array>
#include <span>
#include <string_view>

#include "extract/stages.h"
#include "pdsi/longitude_test.h"
#include "textio/textio.h"

namespace terravex {

namespace {

using textio::kConsole;

// The world diagram's frame; its corner labels differ by longitude range.
void write_planet_box() {
  textio::write(kConsole, "(3x,'      :------------------------------------------:')");
  for (int i = 0; i < 2; ++i) {
    textio::write(kConsole, "(3x,'      :                                          :')");
  }
  textio::write(kConsole, "(3x,'      :           Our Beautiful Planet           :')");
  for (int i = 0; i < 4; ++i) {
    textio::write(kConsole, "(3x,'      :                                          :')");
  }
  textio::write(kConsole, "(3x,'      :------------------------------------------:')");
}

void write_explanation(const State& s) {
  textio::write(kConsole, "(/,4x,'Select the Geographical Range of data to extract')");
  textio::write(kConsole, "(/2x,'This data set is spatially shaped like a rectangle where')");
  textio::write(kConsole, "(2x,'the top left corner is defined by the coordinates'/)");
  if (!pdsi::longitudes_0_to_360(s.VARTYPE)) {
    textio::write(kConsole, "(2x,'-180.0 Lon./-90.0 Lat. and the bottom right coordinates are')");
    textio::write(kConsole, "(2x,'180.0 Lon./90.0 Lat.  (see diagram below)')");
    textio::write(kConsole, "(/3x,'-180.0/-90.0                                     180.0/-90.0')");
    write_planet_box();
    textio::write(kConsole, "(3x,'-180.0/90.0                                      180.0/90.0')");
    textio::write(kConsole, "(/,2x,'Enter the range of Latitude and Longitude')");
    textio::write(kConsole, "(2x,'from which you would like to extract your data.')");
    textio::write(kConsole, "(/2x,'Enter values as REAL numbers to the nearest 0.5')");
    textio::write(kConsole, "(2x,'degree. EXAMPLE a Latitude entered as -89.75 defines ')");
    textio::write(kConsole, "(2x,'cells bounded on the bottom by -90.0 degrees SOUTH.')");
    textio::write(kConsole, "(2x,'Similarly a longitude entered as 179.75 are the cells ')");
    textio::write(kConsole, "(2x,'bounded to the right by 180.0 degrees EAST).',/)");
    textio::write(kConsole, "(/,2x,'All LONGITUDES WEST or [LEFT] of Greenwich  ')");
    textio::write(kConsole, "(2x,'are NEGATIVE and EAST or [RIGHT] of Greenwich  ')");
    textio::write(kConsole, "(2x,'are POSITIVE')");
    textio::write(kConsole, "(/2x,'All LATITUDES SOUTH or [BELOW] the Equator are')");
    textio::write(kConsole, "(2x,'NEGATIVE and NORTH latitudes, [ABOVE] the equator, are')");
    textio::write(kConsole, "(2x,'POSITIVE.')");
    textio::write(kConsole, "(/,2x,'Each grid cell value is the observation for that  ')");
    textio::write(kConsole, "(2x,'cells mid-point. Example: for the cell 90.0 Lat. -180.0')");
    textio::write(kConsole, "(2x,'Lon. The actual grid point value given is centered ')");
    textio::write(kConsole, "(2x,'over (89.75,-179.75).'/)");
  } else {
    textio::write(kConsole, "(2x,'                (see diagram below)'/)");
    textio::write(kConsole, "(3x,'   0.0/90.0                                 360.0/90.0')");
    write_planet_box();
    textio::write(kConsole, "(3x,'   0.0/-90.0                                360.0/-90.0')");
    textio::write(kConsole, "(/,2x,'Enter the range of Latitude and Longitude')");
    textio::write(kConsole, "(2x,'from which you would like to extract your data in')");
    textio::write(kConsole, "(2x,'units of DEGREES 360 and the program will convert')");
    textio::write(kConsole, "(2x,'all longitude coordinates in the output files to')");
    textio::write(kConsole, "(2x,'degress -180.00  <-> +180.00 .')");
    textio::write(kConsole, "(/2x,'Enter values as REAL numbers to the nearest 0.5')");
  }
}

// Asks one bound until its answer holds a decimal point; the answer is then
// read as a real into the bound (a null value leaves it as it was). A text
// that is no number ends the run with the report.
void ask_bound(State& s, std::string_view prompt, float& bound) {
  for (;;) {
    textio::write(kConsole, prompt);
    // The array is made anew on each pass with undefined contents; filling it with blanks first
    // makes the decimal-point scan see only what the read stores, never leftover bytes.
    std::array<char, 8> ANS2;
    ANS2.fill(' ');
    textio::read(kConsole, "(a)", {std::span<char>(ANS2)});
    // OK1 is shared State: it is borrowed here as the decimal-point flag, and region_dialogue
    // later overwrites it with the confirmation answer.
    s.OK1 = false;
    // Only the presence of a point is tested, anywhere in the eight characters; e.g. '45' is
    // refused and '45.' accepted, and text such as 'x.' gets past this check to the conversion.
    for (char c : ANS2) {
      if (c == '.') s.OK1 = true;
    }
    if (s.OK1) {
      textio::read_free_internal(std::string_view(ANS2.data(), ANS2.size()), {&bound});
      return;
    }
    // An answer without a point is neither converted nor range-checked; the same bound is asked
    // again.
    textio::write(kConsole, "(/8x,'Value entered must contain a decimal place.')");
    textio::write(kConsole, "(8x,' Try Again',/)");
  }
}

// Repeats until MXLAT lies in -90..90, both ends inclusive: 90.0 is kept, while 90.5 is reported
// and asked again.
void ask_north(State& s) {
  for (;;) {
    ask_bound(s, "(8x,'Enter Max Latitude  [TOP]   ==> ',$)", s.MXLAT);
    if (s.MXLAT > 90.0f || s.MXLAT < -90.0f) {
      textio::write(kConsole, "(/1x,'Invalid latitude: ',f6.2)", {s.MXLAT});
      textio::write(kConsole, "(/,8x,'Valid range is 90.0 <-> -90.0')");
      continue;
    }
    return;
  }
}

// Must run after ask_north because it compares with MXLAT. Equal bounds pass; with MXLAT 10.0, an
// answer of 20.5 fails the ordering test, and -95.0 passes it but fails the -90 limit. Both
// messages give MXLAT as the upper end of the valid range.
void ask_south(State& s) {
  for (;;) {
    ask_bound(s, "(8x,'Enter Min Latitude  [BOTTOM]==> ',$)", s.MNLAT);
    if (s.MNLAT > s.MXLAT) {
      textio::write(kConsole, "(/,8x,'Your Min. Lat is greater than your Max.Lat')");
      textio::write(kConsole, "(8x,' MAX. LAT =>  ',f6.2)", {s.MXLAT});
      textio::write(kConsole, "(8x,'Valid range is',f6.2,' -> -90.0')", {s.MXLAT});
      continue;
    }
    if (s.MNLAT < -90.0f) {
      textio::write(kConsole, "(/1x,'Invalid latitude: ',f6.2)", {s.MNLAT});
      textio::write(kConsole, "(/,8x,'Valid range is',f6.2,' -> -90.0')", {s.MXLAT});
      continue;
    }
    return;
  }
}

// Both ends are inclusive, so 0.0 and 360.0, or -180.0 and 180.0, are accepted. No order between
// the east and west bounds is enforced here; a west bound above the east bound is kept, and
// find_window treats that as a region that wraps across the 180 degree meridian.
bool longitude_out_of_range(const State& s, float longitude) {
  if (pdsi::longitudes_0_to_360(s.VARTYPE)) return longitude > 360.0f || longitude < 0.0f;
  return longitude > 180.0f || longitude < -180.0f;
}

void write_longitude_range(const State& s) {
  if (pdsi::longitudes_0_to_360(s.VARTYPE)) {
    textio::write(kConsole, "(/,8x,'Valid range is 0.0 <-> 360.0')");
  } else {
    textio::write(kConsole, "(/,8x,'Valid range is 180.0 <-> -180.0')");
  }
}

void ask_east(State& s) {
  for (;;) {
    ask_bound(s, "(8x,'Enter Max Longitude [RIGHT] ==> ',$)", s.MXLON);
    if (longitude_out_of_range(s, s.MXLON)) {
      textio::write(kConsole, "(/1x,'Invalid longitude: ',f7.2)", {s.MXLON});
      write_longitude_range(s);
      continue;
    }
    return;
  }
}

void ask_west(State& s) {
  for (;;) {
    ask_bound(s, "(8x,'Enter Min Longitude [LEFT]  ==> ',$)", s.MNLON);
    if (longitude_out_of_range(s, s.MNLON)) {
      // Unlike the east bound's, this message has no empty line before it.
      textio::write(kConsole, "(1x,'Invalid longitude: ',f7.2)", {s.MNLON});
      write_longitude_range(s);
      continue;
    }
    return;
  }
}

// Draws a box whose top corners pair each longitude with MXLAT and whose bottom corners pair them
// with MNLAT, with west on the left and east on the right.
void write_area_diagram(const State& s) {
  float west = s.MNLON;
  float east = s.MXLON;
  if (pdsi::longitudes_0_to_360(s.VARTYPE)) {
    // Shown as -180..180; the bounds themselves keep their 0..360 values.
    float TLON1 = s.MXLON;
    float TLON2 = s.MNLON;
    // Only values above 180 are shifted: with 0..360 data, 270.0 shows as -90.0, while 180.0 and
    // 90.0 show unchanged; the subtraction is done in double and rounded back to float.
    if (TLON1 > 180.0f) TLON1 = static_cast<float>(double{TLON1} - 360.0);
    if (TLON2 > 180.0f) TLON2 = static_cast<float>(double{TLON2} - 360.0);
    east = TLON1;
    west = TLON2;
  }
  constexpr std::string_view kCorners =
      "(1x,f8.2,'/',f8.2,':------------------------------:',f8.2,'/',f8.2)";
  constexpr std::string_view kSide = "(18x,':                              :')";
  textio::write(kConsole, "(/1x,'Area defined is :')");
  textio::write(kConsole,
                "(/1x,'    Lon.    Lat                                     Lon.     Lat.')");
  textio::write(kConsole, kCorners, {west, s.MXLAT, east, s.MXLAT});
  for (int i = 0; i < 3; ++i) textio::write(kConsole, kSide);
  textio::write(kConsole, "(18x,':        Your Selection        :')");
  for (int i = 0; i < 3; ++i) textio::write(kConsole, kSide);
  textio::write(kConsole, kCorners, {west, s.MNLAT, east, s.MNLAT});
  textio::write(kConsole,
                "(1x,'    Lon.    Lat                                     Lon.     Lat.')");
}

}  // namespace

// Repeats the whole entry, explanation included, until the region is confirmed; bounds from a
// rejected round remain in State until the new answers overwrite them. The order north, south,
// east, west matters because the south bound is checked against MXLAT.
void region_dialogue(State& s) {
  do {
    write_explanation(s);
    textio::pause(" HIT RETURN to continue");
    ask_north(s);
    ask_south(s);
    ask_east(s);
    ask_west(s);
    write_area_diagram(s);
    textio::write(kConsole, "(/1x,'Is this ok? [T]rue or [F]alse ==> ',$)");
    // OK1 still holds the true left by the last ask_bound, so if this read leaves it unchanged the
    // region counts as confirmed; only a false answer repeats the round.
    textio::read_free(kConsole, {&s.OK1});
  } while (!s.OK1);
}

}  // namespace terravex
