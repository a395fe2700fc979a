// The public statements: each one picks its record sink or source (a unit or
// an internal record), runs its driver, and turns a failure into the branch
// the statement names or into the report.
#include "textio/statement.h"

#include <cstring>

#include "textio/io_error.h"
#include "textio/textio.h"
#include "textio/units.h"

namespace textio {

namespace {

using namespace detail;

// Builds each record straight in the connection's output buffer. Making one begins the statement's
// first record, so it is made only after connection() has returned and before the driver writes.
class UnitSink final : public RecordSink {
 public:
  explicit UnitSink(Connection& c) : c_(c) { begin_output_record(c_); }
  GrowBuffer& record() override { return c_.output; }
  void end_record(bool line_end) override { end_output_record(c_, line_end); }

 private:
  Connection& c_;
};

class UnitSource final : public RecordSource {
 public:
  explicit UnitSource(Connection& c) : c_(c) {}
  // Holds no record of its own: each call hands the unit's next input record through
  // next_input_record.
  std::string_view next() override { return next_input_record(c_); }

 private:
  Connection& c_;
};

// An internal record: one record of exactly the variable's length.
class InternalSink final : public RecordSink {
 public:
  // The scratch buffer is thread_local and outlives each statement, so it is cleared here or the
  // last internal write's text would lead this one.
  explicit InternalSink(std::span<char> variable) : variable_(variable) { scratch().clear(); }
  GrowBuffer& record() override { return scratch(); }
  // A second call fails with record_too_long, as does text longer than the variable. Text that
  // fits is copied and the rest blanked: "ab" into a 5-character variable leaves "ab" and three
  // blanks.
  void end_record(bool) override {
    if (ended_) fail(Reason::record_too_long);  // a second record does not fit either
    ended_ = true;
    GrowBuffer& text = scratch();
    if (text.size() > variable_.size()) fail(Reason::record_too_long);
    if (text.size() > 0) std::memcpy(variable_.data(), text.data(), text.size());
    if (variable_.size() > text.size()) {
      std::memset(variable_.data() + text.size(), ' ', variable_.size() - text.size());
    }
  }

 private:
  static GrowBuffer& scratch() {
    // One per thread, so internal writes on several threads never share it, and its capacity is
    // kept from write to write.
    thread_local GrowBuffer buffer;  // reused by every internal write of the thread
    return buffer;
  }
  std::span<char> variable_;
  bool ended_ = false;
};

class InternalSource final : public RecordSource {
 public:
  explicit InternalSource(std::string_view record) : record_(record) {}
  // Gives the record once; a second call fails with end_of_file, which run_read turns into the end
  // branch when the caller named one.
  std::string_view next() override {
    if (taken_) fail(Reason::end_of_file);
    taken_ = true;
    return record_;
  }

 private:
  std::string_view record_;
  bool taken_ = false;
};

// A write has no branches: any IoFailure from the body goes to the report, tagged as a write on
// `unit`.
template <typename Body>
void run_write(int unit, Body body) {
  try {
    body();
  } catch (const IoFailure& failure) {
    report(failure, Statement::write, unit);
  }
}

template <typename Body>
ReadStatus run_read(int unit, Branches branches, Body body) {
  try {
    body();
    return ReadStatus::done;
  } catch (const IoFailure& failure) {
    // end_of_file picks the end branch and any other reason picks the error branch, each only when
    // the caller gave it; otherwise the failure is reported.
    bool end = failure.reason == Reason::end_of_file;
    if (end && branches.end) return ReadStatus::end;
    if (!end && branches.error) return ReadStatus::error;
    report(failure, Statement::read, unit);
  }
}

void write_on_unit(int unit, std::string_view format, std::span<const OutItem> items) {
  run_write(unit, [&] {
    Connection& c = connection(unit);
    UnitSink sink(c);
    formatted_write(sink, format, items);
    // Runs only after formatted_write returned; a failure thrown before it skips this and goes to
    // the report.
    end_statement_output(c);
  });
}

ReadStatus read_on_unit(int unit, std::string_view format, std::span<const InItem> items,
                        Branches branches) {
  return run_read(unit, branches, [&] {
    UnitSource source(connection(unit));
    formatted_read(source, format, items);
  });
}

ReadStatus read_free_on_unit(int unit, std::span<const InItem> items, Branches branches) {
  return run_read(unit, branches, [&] {
    UnitSource source(connection(unit));
    free_read(source, items);
  });
}

}  // namespace

void write(int unit, std::string_view format, std::initializer_list<OutItem> items) {
  // The list's storage lives until the call returns, so the span over it stays valid for the whole
  // statement.
  write_on_unit(unit, format, std::span<const OutItem>(items.begin(), items.size()));
}

void write(int unit, std::string_view format, std::span<const OutItem> items) {
  write_on_unit(unit, format, items);
}

ReadStatus read(int unit, std::string_view format, std::initializer_list<InItem> items,
                Branches branches) {
  return read_on_unit(unit, format, std::span<const InItem>(items.begin(), items.size()), branches);
}

ReadStatus read(int unit, std::string_view format, std::span<const InItem> items,
                Branches branches) {
  return read_on_unit(unit, format, items, branches);
}

void write_free(int unit, std::initializer_list<OutItem> items) {
  run_write(unit, [&] {
    Connection& c = connection(unit);
    UnitSink sink(c);
    free_write(sink, std::span<const OutItem>(items.begin(), items.size()));
    end_statement_output(c);
  });
}

ReadStatus read_free(int unit, std::initializer_list<InItem> items, Branches branches) {
  return read_free_on_unit(unit, std::span<const InItem>(items.begin(), items.size()), branches);
}

ReadStatus read_free(int unit, std::span<const InItem> items, Branches branches) {
  return read_free_on_unit(unit, items, branches);
}

void skip_record(int unit) {
  // With no branches, an end of file or any other failure while skipping goes to the report.
  run_read(unit, Branches{}, [&] { skip_input_record(connection(unit)); });
}

ReadStatus skip_record(int unit, Branches branches) {
  return run_read(unit, branches, [&] { skip_input_record(connection(unit)); });
}

void write_internal(std::span<char> record, std::string_view format,
                    std::initializer_list<OutItem> items) {
  // No end_statement_output here: InternalSink::end_record has already copied the record into
  // `record`.
  run_write(kInternal, [&] {
    InternalSink sink(record);
    formatted_write(sink, format, std::span<const OutItem>(items.begin(), items.size()));
  });
}

ReadStatus read_internal(std::string_view record, std::string_view format,
                         std::initializer_list<InItem> items, Branches branches) {
  return run_read(kInternal, branches, [&] {
    InternalSource source(record);
    formatted_read(source, format, std::span<const InItem>(items.begin(), items.size()));
  });
}

ReadStatus read_free_internal(std::string_view record, std::initializer_list<InItem> items,
                              Branches branches) {
  return run_read(kInternal, branches, [&] {
    InternalSource source(record);
    free_read(source, std::span<const InItem>(items.begin(), items.size()));
  });
}

void pause(std::string_view text) {
  // Shows the text on the console, then waits for one console record and passes over it.
  write_free(kConsole, {text});
  skip_record(kConsole);
}

std::string fixed(std::string_view value, std::size_t length) {
  // Cuts `value` to `length`, then pads with blanks: ("abc", 5) gives "abc" and two blanks,
  // ("abcdef", 3) gives "abc".
  std::string out(value.substr(0, length < value.size() ? length : value.size()));
  out.resize(length, ' ');
  return out;
}

}  // namespace textio
