// Data set 1: CRU TS3.0, 1901-2006 (cloud cover to 2002). Its scPDSI file is
// choice 7, with longitudes of -180 to 180 like the CRU variables.
#include "extract/dataset.h"
#include "extract/dataset_texts.h"

namespace terravex::dataset {
namespace {

// Tables: one record or row a line.
// clang-format off
// The list names the wet-day file, which the menu does not offer.
constexpr std::string_view kRawFiles[] = {
    "(/1x,'CRU TS_3.0 RAW data file list:')",
    "(/12x,'cru_ts_3_00.1901.2006.tmx.dat')",
    "(12x,'cru_ts_3_00.1901.2006.tmp.dat')",
    "(12x,'cru_ts_3_00.1901.2006.tmn.dat')",
    "(12x,'cru_ts_3_00.1901.2006.pre.dat')",
    "(12x,'cru_ts_3_00.1901.2006.vap.dat')",
    "(12x,'cru_ts_3_00.1901.2006.wet.dat')",
    "(12x,'cru_ts_3_00.1901.2006.dtr.dat')",
    "(12x,'cru_ts_3_00.1901.2006.frs.dat')",
    "(12x,'cru_ts_3_00.1901.2006.cld.dat'/)",
};

// These are the names the condenser help asks for, listed in a different order from the raw list.
// The final "/" writes the empty line that CondenserHelp expects at the end of expected_files. The
// wet-day name appears here, but no catalogue row seeks it.
constexpr std::string_view kExpectedFiles[] = {
    "(12x,'cru_ts_3_00.1901.2006.tmn.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.tmp.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.tmx.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.vap.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.pre.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.wet.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.dtr.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.frs.dat.new')",
    "(12x,'cru_ts_3_00.1901.2006.cld.dat.new'/)",
};

// This note is written after the expected files. It tells the user to name the file scPDSI.dat,
// which is the INFL of choice 7. The note and that row must change together, or the advice will
// point at a file the dialogue never opens.
constexpr std::string_view kScpdsiNote[] = {
    "(1x,'Note:  This program can also server scPDSI data.  Gridded PDSI data derived')",
    "(1x,'       from CRUTS3.0 data is not a general public dataset. If you    ')",
    "(1x,'       have an scPDSI data file that you would like to extract data from ')",
    "(1x,'       you must name that file: scPDSI.dat')",
};

// After the rows: a note and the journal citation, then the prompt.
constexpr std::string_view kVariableMenu[] = {
    "(/,4x,'Select the Variable you want to extract:',/)",
    "(/,1x,'    Variable Type            Name      Units     Length')",
    "(1x,'[1] Precipitation                pre       mm      1901-2006')",
    "(1x,'[2] Mean temperature             tmp     degC*10   1901-2006')",
    "(1x,'[3] Diurnal Temp. Range          dtr     degC*10   1901-2006')",
    "(1x,'[4] Min.Temperature              tmn     degC*10   1901-2006')",
    "(1x,'[5] Max.Temperature              tmx     degC*10   1901-2006')",
    "(1x,'[6] Vapour pressure              vap     hPa *10   1901-2006')",
    "(1x,'[7] scPDSI <requires scPDSI.dat> pdsi      PDSI    1901-2006')",
    "(1x,'[8] cloud cover                  cld       %*10    1901-2002')",
    "(1x,'[9] frost day frequency*100      frs     days*100  1901-2006')",
    "(1x,'[0] Exit Program')",
    "(/1x,'*Note: scPDSI data is not included in the public TS3.0 distribution')",
    "(/1x,'The proper citation for these data  is:')",
    "(/1x,'Author A, Author B and Author C, 2000: Representing twentieth century ')",
    "(1x,'space-time climate variability. Part II: Development of a 1901-1996 monthly')",
    "(1x,'terrestrial climate field. Journal of Climate 13:2217-2238.    ')",
    "(/,1x,'Enter a value from 0 to 9 ==> ',$)",
};

// These short aliases keep each catalogue row on one line. Choice 7 is the only row given pdsi, so
// it is the only one shown the short scPDSI citation. That citation has no pause, and it appears
// before scPDSI.dat is sought.
constexpr auto cru = Citation::cru;
constexpr auto pdsi = Citation::scpdsi;
// Only missing_file is defined here, so every TS3.0 row gets the plain missing-file notice, scPDSI
// included. The TMAX column is applied after the table-wide last_year. For choice 8,
// run_dataset_block first sets TMAX to 2006, and assign then lowers it to 2002. MULT is 0.01 only
// for frost days, whose RFMT reads f6.2. assign fits DATTYPE, TITLE, RFMT and INFL to the State
// fields' sizes. That is why "scPDSI.dat. " carries a trailing blank: it reaches the same 12
// characters as the CRU tags.
constexpr auto file = MissingNotice::missing_file;

// choice, DATTYPE, TITLE, RFMT, INFL, MULT, TMAX, citation, notice if missing, on the menu
constexpr CatalogueRow kCatalogue[] = {
    {1, "CRUts3.0ppt.", "glo.pre. mm", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.pre.dat.new", 0.1f, 2006, cru, file, true},
    {2, "CRUts3.0tmp.", "glo.tmp. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.tmp.dat.new", 0.1f, 2006, cru, file, true},
    {3, "CRUts3.0dtr.", "glo.dtr. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.dtr.dat.new", 0.1f, 2006, cru, file, true},
    {4, "CRUts3.0tmn.", "glo.tmn. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.tmn.dat.new", 0.1f, 2006, cru, file, true},
    {5, "CRUts3.0tmx.", "glo.tmx. degC*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.tmx.dat.new", 0.1f, 2006, cru, file, true},
    {6, "CRUts3.0vap.", "glo.vap.hPa*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.vap.dat.new", 0.1f, 2006, cru, file, true},
    {7, "scPDSI.dat. ", "scPDSI", "RFMT=(1x,i4,12f6.2)", "scPDSI.dat", 0.1f, 2006, pdsi, file, true},
    {8, "CRUts3.0cld.", "glo.cld. %*10", "RFMT=(1x,i4,12f6.1)", "cru_ts_3_00.1901.2006.cld.dat.new", 0.1f, 2002, cru, file, true},
    {9, "CRUts3.0frs.", "glo.frs.days*100", "RFMT=(1x,i4,12f6.2)", "cru_ts_3_00.1901.2006.frs.dat.new", 0.01f, 2006, cru, file, true},
};
// clang-format on

constexpr DataSet kTs30{
    .cru = 1,
    .raw_file_list = {kRawFiles, kPauseContinueUpper},
    .condenser_help =
        {
            .size_line =
                "(/1x,'The original uncompressed TS3.0 files from CRU are quite large (2.5GB).')",
            .reduced_line =
                "(1x,'file size to 1.54GB by using the program Siftrow provided with this')",
            .release_line = "(1x,'TS3.0 files and in so doing reduces their size by 1GB.')",
            .example_line =
                "(1x,'(e.g., cru_ts_3_00.1901.2006.vap.dat > cru_ts_3_00.1901.2006.vap.dat.new')",
            .expected_files = kExpectedFiles,
            .note = kScpdsiNote,
            .sign_off = kSignOff2011,
        },
    .variable_menu = kVariableMenu,
    .answer_format = "(i1)",  // one column: every number that can come back is on the menu
    .cru_citation = &kCruCitationShort,
    .scpdsi_citation = &kScpdsiCitationShort,
    .last_year = 2006,
    .catalogue = kCatalogue,
};

}  // namespace

// Returns the file-local constexpr table, which lives for the whole run. data_set can therefore
// hand out its address, and the citation pointers inside it refer to the shared inline texts.
const DataSet& ts30() { return kTs30; }

}  // namespace terravex::dataset
