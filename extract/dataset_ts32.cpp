// Data set 3: CRU TS3.2, 1901-2011, with a second scPDSI file as choice 12,
// which works but is not on the menu. Its help text is TS3.1's but for the
// example and the expected files.
#include "extract/dataset.h"
#include "extract/dataset_texts.h"

namespace terravex::dataset {
namespace {

// Tables: one record or row a line.
// clang-format off
constexpr std::string_view kRawFiles[] = {
    "(/1x,'CRU TS_3.2 RAW data file list:')",
    "(/12x,'cru_ts3.20.1901.2011.tmn.dat')",
    "(12x,'cru_ts3.20.1901.2011.pet.dat')",
    "(12x,'cru_ts3.20.1901.2011.tmx.dat')",
    "(12x,'cru_ts3.20.1901.2011.wet.dat')",
    "(12x,'cru_ts3.20.1901.2011.pre.dat')",
    "(12x,'cru_ts3.20.1901.2011.cld.dat')",
    "(12x,'cru_ts3.20.1901.2011.vap.dat')",
    "(12x,'cru_ts3.20.1901.2011.tmp.dat')",
    "(12x,'cru_ts3.20.1901.2011.dtr.dat')",
    "(12x,'cru_ts3.20.1901.2011.frs.dat',/)",
};

// These are the condensed names the help asks for, in the same order as the raw list. The final
// "/" ends the list with the empty line. Neither scPDSI file is listed, although choices 11 and 12
// seek one.
constexpr std::string_view kExpectedFiles[] = {
    "(12x,'cru_ts3.20.1901.2011.tmn.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.pet.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.tmx.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.wet.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.pre.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.cld.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.vap.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.tmp.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.dtr.dat.new')",
    "(12x,'cru_ts3.20.1901.2011.frs.dat.new'/)",
};

// The menu lists 0 to 11 and is read with "(i2)", so two columns of the answer count. Typing 12 is
// not offered, yet find_row still returns its row and world.scPDSI_2013.dat is sought. A negative
// answer, such as -3, finds no row. citation_of then shows the full CRU citation with its pause,
// TMAX becomes 2011, and the menu is written again.
constexpr std::string_view kVariableMenu[] = {
    "(/,4x,'Select the Variable you want to extract:',/)",
    "(/,1x,'    Variable Type            Name    Units        Length')",
    "(1x,' [1] Precipitation             pre       mm        1901-2011')",
    "(1x,' [2] Mean temperature          tmp     degC*10     1901-2011')",
    "(1x,' [3] Diurnal Temp. Range       dtr     degC*10     1901-2011')",
    "(1x,' [4] Min.Temperature           tmn     degC*10     1901-2011')",
    "(1x,' [5] Max.Temperature           tmx     degC*10     1901-2011')",
    "(1x,' [6] Vapour pressure           vap     hPa *10     1901-2011')",
    "(1x,' [7] PET                                           1901-2011')",
    "(1x,' [8] cloud cover               cld      %*10       1901-2011')",
    "(1x,' [9] frost day frequency*100   frs    days*100     1901-2011')",
    "(1x,'[10] WET                                           1901-2011')",
    "(1x,'[11] scPDSI <requires file: world.scPDSI.dat>      1901-2011')",
    "(1x,' [0] Exit Program')",
    "(/,1x,'Enter a value from 0 to 11 ==> ',$)",
};

// All rows up to choice 10 use cru, so each shows the full CRU citation before its file is sought.
// Choice 11 uses pdsi and shows the full scPDSI citation.
constexpr auto cru = Citation::cru;
constexpr auto pdsi = Citation::scpdsi;
// none is used only by choice 12, so that hidden choice shows no citation before its file is
// sought.
constexpr auto none = Citation::none;
constexpr auto file = MissingNotice::missing_file;
// Choices 11 and 12 take pdsi_file, so a missing file brings the scPDSI notice. Its headline names
// the INFL actually sought, such as world.scPDSI_2013.dat, while its advice text stays the same.
// Both rows share DATTYPE "scPDSI.dat. " and are told apart by TITLE ("2011" or "2013") and INFL.
// Every row's TMAX equals last_year, so assign leaves TMAX at 2011.
constexpr auto pdsi_file = MissingNotice::scpdsi_file;

// choice, DATTYPE, TITLE, RFMT, INFL, MULT, TMAX, citation, notice if missing, on the menu
constexpr CatalogueRow kCatalogue[] = {
    {1, "CRUts3.2ppt.", "glo.pre. mm", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.pre.dat.new", 0.1f, 2011, cru, file, true},
    {2, "CRUts3.2tmp.", "glo.tmp. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.tmp.dat.new", 0.1f, 2011, cru, file, true},
    {3, "CRUts3.2dtr.", "glo.dtr. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.dtr.dat.new", 0.1f, 2011, cru, file, true},
    {4, "CRUts3.2tmn.", "glo.tmn. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.tmn.dat.new", 0.1f, 2011, cru, file, true},
    {5, "CRUts3.2tmx.", "glo.tmx. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.tmx.dat.new", 0.1f, 2011, cru, file, true},
    {6, "CRUts3.2vap.", "glo.vap.hPa*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.vap.dat.new", 0.1f, 2011, cru, file, true},
    {7, "CRUts3.2pet.", "", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.pet.dat.new", 0.1f, 2011, cru, file, true},
    {8, "CRUts3.2cld.", "glo.cld. %*10", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.cld.dat.new", 0.1f, 2011, cru, file, true},
    {9, "CRUts3.2frs.", "glo.frs.days*100", "RFMT=(1x,i4,12f6.2)", "cru_ts3.20.1901.2011.frs.dat.new", 0.01f, 2011, cru, file, true},
    {10, "CRUts3.2wet.", "", "RFMT=(1x,i4,12f6.1)", "cru_ts3.20.1901.2011.wet.dat.new", 0.1f, 2011, cru, file, true},
    {11, "scPDSI.dat. ", "2011", "RFMT=(1x,i4,12f6.2)", "world.scPDSI.dat", 0.1f, 2011, pdsi, pdsi_file, true},
    {12, "scPDSI.dat. ", "2013", "RFMT=(1x,i4,12f6.2)", "world.scPDSI_2013.dat", 0.1f, 2011, none, pdsi_file, false},
};
// clang-format on

constexpr DataSet kTs32{
    .cru = 3,
    .raw_file_list = {kRawFiles, kPauseContinueUpper},
    .condenser_help =
        {
            .size_line =
                "(/1x,'The original uncompressed TS3.1 files from CRU are quite large (2.71GB).')",
            .reduced_line = kHelpTs31Reduced,
            .release_line = kHelpTs31Release,
            .example_line =
                "(1x,'(e.g., cru_ts3.20.1901.2011.vap.dat > cru_ts3.20.1901.2011.vap.dat.new')",
            .expected_files = kExpectedFiles,
            .note = {},
            .sign_off = kSignOff2011,
        },
    .variable_menu = kVariableMenu,
    .answer_format = "(i2)",
    .cru_citation = &kCruCitationFull,
    .scpdsi_citation = &kScpdsiCitationFull,
    .last_year = 2011,
    .catalogue = kCatalogue,
};

}  // namespace

// Returns the file-local constexpr table for data set 3. Its static lifetime lets data_set return
// a pointer to it.
const DataSet& ts32() { return kTs32; }

}  // namespace terravex::dataset
