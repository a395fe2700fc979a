// The scPDSI search: scans the scPDSI data file on unit IU cell block by cell
// block and writes the cells of the search region to units OU1 and OU2.
// Every argument is passed by reference, as the main program lends them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace terravex {

void getpdsi(std::int32_t& MXY, std::int32_t& MONTH, std::int32_t& MAXLAT, std::int32_t& MAXLON,
             std::array<std::int16_t, 12>& IDATA2, std::int32_t& IU, std::int32_t& OU1,
             std::int32_t& OU2, std::int32_t& MXYR, std::int32_t& MNYR, std::int32_t& YRMIN,
             std::int32_t& YRMAX, std::int32_t& VARTYPE, std::int32_t& YRNUM, std::int32_t& NUMGRID,
             float& MXLON, float& MNLON, float& MXLAT, float& MNLAT, std::string& RFMT,
             std::string& TITLE, std::string& DATTYPE, std::array<float, 720>& INDXLON,
             std::array<float, 360>& INDXLAT, std::int32_t& MSKIP, std::int32_t& MNUM, bool& SPLIT);

}  // namespace terravex
