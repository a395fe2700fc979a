// The records of the scPDSI data file, found on every core before the scan
// begins, for a reader that goes through the file block by block. Every
// `block`-th record (the cell header records) is kept; the records between
// are read from the file when a statement takes one. Passing over records
// then costs nothing.
//
// It reads records exactly as statements on the unit do, for formats of one
// record and statements that name their branches: the unit's records by
// position (textio/record_source.h), converted by the layer as internal
// records. A file that the unit would read differently from its bytes (a TAB,
// a CR other than just before an LF: textio/record_rules.h), or that cannot be
// read by position, is left to the unit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/record_source.h"
#include "textio/textio.h"

namespace terravex::pdsi {

class IndexedRecords {
 public:
  // Indexes the file of `unit` from its next record, with header records
  // every `block` records; when it cannot, every statement goes to the unit.
  IndexedRecords(int unit, std::int64_t block);

  bool indexed() const { return indexed_; }

  // A formatted read of the next record, as textio::read on the unit naming
  // both branches.
  textio::ReadStatus read(std::string_view format, std::initializer_list<textio::InItem> items);
  // Passes over the next record, as textio::skip_record on the unit naming
  // the end branch.
  textio::ReadStatus skip();

 private:
  bool build();
  // The text of record `n` (below the count); nothing when the file can no
  // longer be read as it was indexed.
  std::optional<std::string_view> record(std::int64_t n);

  int unit_;
  std::int64_t block_;
  std::optional<textio::RecordSource> source_;
  bool indexed_ = false;
  std::int64_t next_ = 0;                   // the record the next statement takes
  std::int64_t count_ = 0;                  // records in the file
  std::int64_t end_ = 0;                    // file offset after the last record's LF
  std::vector<std::int64_t> header_begin_;  // file offset of every header record
  std::vector<std::string> header_text_;    // its text, line end removed
  // The records of one block between its header and the next, as read last.
  std::int64_t cached_block_ = -1;
  textio::RecordPiece block_records_;
};

}  // namespace terravex::pdsi
