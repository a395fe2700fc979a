// The records of the scPDSI data file, found on every core before the scan
// begins, for a reader that goes through the file block by block. Every
// `block`-th record (the cell header records) is kept; the records between
// are read from the file when a statement takes one. Passing over records
// then costs nothing.
//
// It reads records exactly as statements on the unit do, for formats of one
// record: a record ends at LF, what follows the last LF is no record, and a
// file with a TAB anywhere or a CR other than just before an LF is left to the
// unit, as is a file that cannot be read by position. Conversions are the text
// layer's own, of the record as an internal record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "textio/textio.h"

namespace terravex::pdsi {

class IndexedRecords {
 public:
  // Indexes the file of `unit` from its next record, with header records
  // every `block` records; when it cannot, every statement goes to the unit.
  IndexedRecords(int unit, std::int64_t block);

  bool indexed() const { return indexed_; }

  // A formatted read of the next record, as textio::read on the unit.
  textio::ReadStatus read(std::string_view format, std::initializer_list<textio::InItem> items,
                          textio::Branches branches);
  // Passes over the next record, as textio::skip_record on the unit.
  textio::ReadStatus skip(textio::Branches branches);

 private:
  bool build(int fd, std::int64_t start);
  // The text of record `n`; false past the last record.
  bool record(std::int64_t n, std::string_view& text);

  int unit_;
  int fd_ = -1;
  std::int64_t block_;
  bool indexed_ = false;
  std::int64_t next_ = 0;   // the record the next statement takes
  std::int64_t count_ = 0;  // records in the file
  std::int64_t end_ = 0;    // file offset after the last record's LF
  std::vector<std::int64_t> header_begin_;  // file offset of every header record
  std::vector<std::string> header_text_;    // its text, line end removed
  // The records of one block between its header and the next, as read last.
  std::int64_t cached_block_ = -1;
  std::string block_text_;
  std::vector<std::string_view> block_records_;
};

}  // namespace terravex::pdsi
