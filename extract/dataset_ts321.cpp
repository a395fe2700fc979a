// Data set 4: CRU TS3.21, 1901-2012, and two scPDSI files of the same span.
// The tags keep TS3.2's prefix. The menu prints "Thornthwaite", but the file
// sought for choice 11 is spelt "Thornwaite": users' files carry that name, so
// the two spellings stay as they are.
#include "extract/dataset.h"
#include "extract/dataset_texts.h"

namespace terravex::dataset {
namespace {

// Tables: one record or row a line.
// clang-format off
constexpr std::string_view kRawFiles[] = {
    "(/1x,'CRU TS_3.21 RAW data file list:')",
    "(/12x,'cru_ts3.21.1901.2012.tmn.dat')",
    "(12x,'cru_ts3.21.1901.2012.pet.dat')",
    "(12x,'cru_ts3.21.1901.2012.tmx.dat')",
    "(12x,'cru_ts3.21.1901.2012.wet.dat')",
    "(12x,'cru_ts3.21.1901.2012.pre.dat')",
    "(12x,'cru_ts3.21.1901.2012.cld.dat')",
    "(12x,'cru_ts3.21.1901.2012.vap.dat')",
    "(12x,'cru_ts3.21.1901.2012.tmp.dat')",
    "(12x,'cru_ts3.21.1901.2012.dtr.dat')",
    "(12x,'cru_ts3.21.1901.2012.frs.dat',/)",
};

// These are the condensed names the help asks for, in raw-list order, and the final "/" ends the
// list with the empty line. Like TS3.2, the list has no scPDSI file, even though both scPDSI
// choices are on the menu.
constexpr std::string_view kExpectedFiles[] = {
    "(12x,'cru_ts3.21.1901.2012.tmn.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.pet.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.tmx.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.wet.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.pre.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.cld.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.vap.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.tmp.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.dtr.dat.new')",
    "(12x,'cru_ts3.21.1901.2012.frs.dat.new'/)",
};

// Each numbered menu line has to describe the catalogue row with the same choice, because the
// dialogue looks rows up only by that number. The menu lists 0 to 12, and the answer is read in
// two columns. A number above 12 finds no row, so the menu is written again. A negative number
// does the same, after showing the full CRU citation.
constexpr std::string_view kVariableMenu[] = {
    "(/,4x,'Select the Variable you want to extract:',/)",
    "(/,1x,'    Variable Type            Name    Units        Length')",
    "(1x,' [1] Precipitation             pre       mm        1901-2012')",
    "(1x,' [2] Mean temperature          tmp     degC*10     1901-2012')",
    "(1x,' [3] Diurnal Temp. Range       dtr     degC*10     1901-2012')",
    "(1x,' [4] Min.Temperature           tmn     degC*10     1901-2012')",
    "(1x,' [5] Max.Temperature           tmx     degC*10     1901-2012')",
    "(1x,' [6] Vapour pressure           vap     hPa *10     1901-2012')",
    "(1x,' [7] PET                                           1901-2012')",
    "(1x,' [8] cloud cover               cld      %*10       1901-2012')",
    "(1x,' [9] frost day frequency*100   frs    days*100     1901-2012')",
    "(1x,'[10] WET                                           1901-2012')",
    "(1x,'[11] scPDSI <world.scPDSI_Thornthwaite_2012.dat>   1901-2012')",
    "(1x,'[12] scPDSI <world.scPDSI_PenmanMonteith_2012.dat> 1901-2012')",
    "(1x,' [0] Exit Program')",
    "(/,1x,'Enter a value from 0 to 12 ==> ',$)",
};

// No none alias is defined here, so every row shows a citation, and each of those is a full form
// with a pause. Choices 11 and 12 show the full scPDSI citation.
constexpr auto cru = Citation::cru;
constexpr auto pdsi = Citation::scpdsi;
constexpr auto file = MissingNotice::missing_file;
// When either scPDSI file is missing, the scPDSI notice is shown, with the sought INFL in its
// headline. That name is 36 characters for choice 12, which fits the 65 that INFL holds. Both
// scPDSI rows have DATTYPE "scPDSI.dat. " and TITLE "2012", so once assigned only INFL tells them
// apart. Every TMAX here equals last_year, 2012.
constexpr auto pdsi_file = MissingNotice::scpdsi_file;

// choice, DATTYPE, TITLE, RFMT, INFL, MULT, TMAX, citation, notice if missing, on the menu
constexpr CatalogueRow kCatalogue[] = {
    {1, "CRUts3.2ppt.", "glo.pre. mm", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.pre.dat.new", 0.1f, 2012, cru, file, true},
    {2, "CRUts3.2tmp.", "glo.tmp. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.tmp.dat.new", 0.1f, 2012, cru, file, true},
    {3, "CRUts3.2dtr.", "glo.dtr. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.dtr.dat.new", 0.1f, 2012, cru, file, true},
    {4, "CRUts3.2tmn.", "glo.tmn. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.tmn.dat.new", 0.1f, 2012, cru, file, true},
    {5, "CRUts3.2tmx.", "glo.tmx. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.tmx.dat.new", 0.1f, 2012, cru, file, true},
    {6, "CRUts3.2vap.", "glo.vap.hPa*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.vap.dat.new", 0.1f, 2012, cru, file, true},
    {7, "CRUts3.2pet.", "", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.pet.dat.new", 0.1f, 2012, cru, file, true},
    {8, "CRUts3.2cld.", "glo.cld. %*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.cld.dat.new", 0.1f, 2012, cru, file, true},
    {9, "CRUts3.2frs.", "glo.frs.days*100", "RFMT=(1x,i4,12f6.2)", "cru_ts3.21.1901.2012.frs.dat.new", 0.01f, 2012, cru, file, true},
    {10, "CRUts3.2wet.", "", "RFMT=(1x,i4,12f6.1)", "cru_ts3.21.1901.2012.wet.dat.new", 0.1f, 2012, cru, file, true},
    {11, "scPDSI.dat. ", "2012", "RFMT=(1x,i4,12f6.2)", "world.scPDSI_Thornwaite_2012.dat", 0.1f, 2012, pdsi, pdsi_file, true},
    {12, "scPDSI.dat. ", "2012", "RFMT=(1x,i4,12f6.2)", "world.scPDSI_PenmanMonteith_2012.dat", 0.1f, 2012, pdsi, pdsi_file, true},
};
// clang-format on

constexpr DataSet kTs321{
    .cru = 4,
    .raw_file_list = {kRawFiles, kPauseContinueUpper},
    .condenser_help =
        {
            .size_line =
                "(/1x,'The original uncompressed TS3.21 files from CRU are quite large (2.71GB).')",
            .reduced_line = kHelpTs31Reduced,
            .release_line = kHelpTs31Release,
            .example_line =
                "(1x,'(e.g., cru_ts3.21.1901.2012.vap.dat > cru_ts3.21.1901.2012.vap.dat.new')",
            .expected_files = kExpectedFiles,
            .note = {},
            .sign_off = kSignOff2013,
        },
    .variable_menu = kVariableMenu,
    .answer_format = "(i2)",
    .cru_citation = &kCruCitationFull,
    .scpdsi_citation = &kScpdsiCitationFull,
    .last_year = 2012,
    .catalogue = kCatalogue,
};

}  // namespace

// Returns the file-local constexpr table for data set 4. It lives for the whole run, so data_set
// can return its address.
const DataSet& ts321() { return kTs321; }

}  // namespace terravex::dataset
