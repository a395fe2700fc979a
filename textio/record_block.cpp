/*
 * Formatted writes go into the block's buffer instead of a unit. BlockSink hands that buffer to
 * the engine, and write_block later sends it to a unit as one output record. A failed statement is
 * caught and stored, then reported after the buffered text is sent.
 */
#include "textio/record_block.h"

#include "textio/io_error.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {

namespace {

// Records end as on a unit: with the line end, or without one after "$".
class BlockSink final : public detail::RecordSink {
 public:
  explicit BlockSink(detail::GrowBuffer& text) : text_(text) {}
  detail::GrowBuffer& record() override { return text_; }
  // After "$" no line end is added, so the next record continues on the same line.
  void end_record(bool line_end) override {
    if (line_end) text_.append('\n');
  }

 private:
  detail::GrowBuffer& text_;
};

}  // namespace

void RecordBlock::write(std::string_view format, std::initializer_list<OutItem> items) {
  // Once a statement fails, later ones are skipped, so only the first failure is kept.
  if (failure_) return;
  try {
    BlockSink sink(text_);
    detail::formatted_write(sink, format, std::span<const OutItem>(items.begin(), items.size()));
  } catch (const detail::IoFailure&) {
    failure_ = std::current_exception();
  }
}

void RecordBlock::clear() {
  text_.clear();
  failure_ = nullptr;
}

void write_block(int unit, const RecordBlock& block) {
  if (block.text_.size() == 0 && !block.failure_) return;  // no statement was made
  try {
    detail::Connection& c = detail::connection(unit);
    detail::begin_output_record(c);
    c.output.append(block.text_.view());
    // False: the block's text already carries its own line ends.
    detail::end_output_record(c, false);
    detail::end_statement_output(c);
  } catch (const detail::IoFailure& failure) {
    detail::report(failure, detail::Statement::write, unit);
  }
  // Reported after the records are sent, so the unit first gets everything made before the
  // failure.
  if (!block.failure_) return;
  try {
    std::rethrow_exception(block.failure_);
  } catch (const detail::IoFailure& failure) {
    detail::report(failure, detail::Statement::write, unit);
  }
}

}  // namespace textio
