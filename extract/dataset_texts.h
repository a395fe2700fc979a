// Texts that several data sets share: the citations, the two notices of a
// missing input file, the ending line and the common lines of the condenser
// help. Names of persons and the web address are neutral placeholders.
#pragma once

#include <string_view>

#include "extract/dataset.h"

namespace terravex::dataset {

inline constexpr std::string_view kPauseContinueUpper = " Hit RETURN to CONTINUE";
inline constexpr std::string_view kPauseContinue = " Hit RETURN to continue";

// --- CRU TS citation: the full form pauses; TS3.0's short form has no empty
// line after the address and no pause.
inline constexpr std::string_view kCruCitationFullRecords[] = {
    "(/1x,'The proper citation for these data is:')",
    "(/1x,'University of East Anglia Climate Research Unit (CRU). [Principal Investigator, ')",
    "(1x,'Co-Investigator]. CRU TS3.0, [Internet]. NCAS British Atmospheric Data Centre,')",
    "(1x,'2008, Date of citation. Available from https://data.example.org/')",
    "(1x,'catalogue/cru-ts-3.0/',/)",
};
inline constexpr Text kCruCitationFull{kCruCitationFullRecords, kPauseContinue};

inline constexpr std::string_view kCruCitationShortRecords[] = {
    "(/1x,'The proper citation for these data is:')",
    "(/1x,'University of East Anglia Climate Research Unit (CRU). [Principal Investigator, ')",
    "(1x,'Co-Investigator]. CRU TS3.0, [Internet]. NCAS British Atmospheric Data Centre,')",
    "(1x,'2008, Date of citation. Available from https://data.example.org/')",
    "(1x,'catalogue/cru-ts-3.0/')",
};
inline constexpr Text kCruCitationShort{kCruCitationShortRecords, {}};

// --- scPDSI citation, full and short (TS3.0: no empty lines around the papers,
// "AND/OR" at the margin, no pause).
inline constexpr std::string_view kScpdsiCitationFullRecords[] = {
    "(/1x,'The proper citation for these data is:')",
    "(/1x,'Author A, Author B, Author C and Author D (2006a) Summer moisture ')",
    "(1x,'variability across Europe. Journal of Climate 19, 2818-2834.')",
    "(1x,'                           AND/OR')",
    "(1x,'Author E, Author F, Author G and Author H (2006b) Summer moisture ')",
    "(1x,'availability across North America. Journal of Geophysical Research 111,D11102',/)",
};
inline constexpr Text kScpdsiCitationFull{kScpdsiCitationFullRecords, kPauseContinue};

inline constexpr std::string_view kScpdsiCitationShortRecords[] = {
    "(/1x,'The proper citation for these data is:')",
    "(1x,'Author A, Author B, Author C and Author D (2006a) Summer moisture ')",
    "(1x,'variability across Europe. Journal of Climate 19, 2818-2834.')",
    "(1x,'AND/OR')",
    "(1x,'Author E, Author F, Author G and Author H (2006b) Summer moisture ')",
    "(1x,'availability across North America. Journal of Geophysical Research 111,D11102  ')",
};
inline constexpr Text kScpdsiCitationShort{kScpdsiCitationShortRecords, {}};

// --- The notices of a missing input file. The headline takes INFL at its full
// 65 characters; the rest are written as they stand.
struct Notice {
  std::string_view headline;
  Text rest;
};

inline constexpr std::string_view kMissingFileRecords[] = {
    "(1x,'Try a different variable.')",
};
inline constexpr Notice kMissingFileNotice{"(/1x,'The file: ',a,' Does not exist. ')",
                                           {kMissingFileRecords, kPauseContinue}};

// Its advice always names world.scPDSI.dat, whichever file was sought.
inline constexpr std::string_view kScpdsiFileRecords[] = {
    "(/1x,'Note: These data from Author A, Author B, Author C and Author D (2006)')",
    "(1x,'are not part of the public CRUTS3.0/1 distribution.')",
    "(1x,' ')",
    "(1x,'If you have a file named world.scPDSI.dat, then you ')",
    "(1x,'must place it in the current working directory before')",
    "(1x,'launching this program otherwise contact Dr. Data')",
    "(1x,'Steward at KNMI to request the required data file.',/)",
};
inline constexpr Notice kScpdsiFileNotice{"(/1x,'WARNING: the file: ',a,/,9x,'** NOT FOUND ** ')",
                                          {kScpdsiFileRecords, kPauseContinue}};

inline constexpr std::string_view kEndingLine = "(1x,/'Program Terminating')";

// --- Condenser help lines that every release writes.
inline constexpr std::string_view kHelpTherefore =
    "(1x,'Therefore, to use this server program you must first reduce the original')";
inline constexpr std::string_view kHelpDistribution =
    "(1x,'distribution. Siftrow simply removes the white space (blanks) from the raw')";
inline constexpr std::string_view kHelpListFile[] = {
    "(/1x,'The required input for program Siftrow is a simple list file of all the')",
    "(1x,'original decompressed CRU data file names one name/line, (as shown above). ')",
    "(1x,'Save this list in a text file then launch program Siftrow and enter the ')",
    "(1x,'newly created list file name.  Siftrow will then create a condensed copy of ')",
    "(1x,'of each original file with a \".new\" extension appended to the name:')",
};
inline constexpr std::string_view kHelpProcedure[] = {
    "(1x,'This proceedure takes time depending on the number of files being ')",
    "(1x,'reformatted in a single run of the program.')",
    "(/1x,'This program expects to find any or all of the following file names in the  ')",
    "(1x,'current program directory in order to continue.',/)",
};
inline constexpr std::string_view kHelpGoodLuck = "(/1x,'Good Luck.')";

// TS3.1's size lines, which the later releases repeat unchanged.
inline constexpr std::string_view kHelpTs31Reduced =
    "(1x,'file size to 1.7GB by using the program Siftrow provided with this')";
inline constexpr std::string_view kHelpTs31Release =
    "(1x,'TS3.1 files and in so doing reduces their size by 1GB.')";

// Sign-off lines, by the year of the release's help text.
inline constexpr std::string_view kSignOff2011 = "(1x,'The Terravex maintainers, 2011',/)";
inline constexpr std::string_view kSignOff2013 = "(1x,'The Terravex maintainers, 2013',/)";
inline constexpr std::string_view kSignOff2014 = "(1x,'The Terravex maintainers, 2014',/)";

}  // namespace terravex::dataset
