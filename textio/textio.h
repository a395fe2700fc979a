// The text-record layer shared by Terravex and Siftrow3: formatted and free-form
// records on numbered units, the console, internal records, the pause prompt,
// the stop and the I/O error report.
//
// Every statement is one call: it works through its format (read into items
// once per thread and text, see format_cache.h), takes or makes its records,
// and either returns or ends the program with the I/O error report. Nothing a
// caller gets back can be half done.
//
// The fast paths, which take and make records in blocks on every core, stand
// on the layer's other public headers: record_source.h (a unit's file read by
// position, in pieces), record_rules.h (which records a unit would change as
// it takes them in), int_field.h (integer fields, read and laid out),
// record_block.h (records made away from a unit and sent to it),
// unit_file.h (a unit's file and its output), parallel_for.h and
// worker_pool.h (work shared among the cores), grow_buffer.h and
// written_fields.h. Every other header is the layer's own (internal_only.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace textio {

// Unit numbers that are not files.
inline constexpr int kConsole = -1;   // statements that name no unit; reported as "*"
inline constexpr int kInternal = -2;  // an internal record; reported as "INTERNAL"

// One value of a write list. Character values are written at their full length,
// so pass a fixed-length variable whole (see `fixed`). A span is a run of array
// elements, one list value per element.
using OutItem = std::variant<std::int64_t, float, std::string_view, std::span<const std::int16_t>,
                             std::span<const std::int32_t>, std::span<const float>>;

// One variable of a read list. A std::span<char> is a character variable of
// fixed length (its size); a logical is a bool. Spans of numbers are runs of
// array elements.
using InItem = std::variant<std::int16_t*, std::int32_t*, float*, bool*, std::span<char>,
                            std::span<std::int16_t>, std::span<std::int32_t>, std::span<float>>;

// Which branches a read names. A failure without its branch does not return.
struct Branches {
  bool error = false;
  bool end = false;
};

enum class ReadStatus { done, error, end };

// --- Formatted and free-form statements on units (kConsole for the console) ---

void write(int unit, std::string_view format, std::initializer_list<OutItem> items = {});
void write(int unit, std::string_view format, std::span<const OutItem> items);
ReadStatus read(int unit, std::string_view format, std::initializer_list<InItem> items,
                Branches branches = {});
ReadStatus read(int unit, std::string_view format, std::span<const InItem> items,
                Branches branches = {});

void write_free(int unit, std::initializer_list<OutItem> items);
ReadStatus read_free(int unit, std::initializer_list<InItem> items, Branches branches = {});
ReadStatus read_free(int unit, std::span<const InItem> items, Branches branches = {});

// A free-form read with no values: passes over one record without looking at it.
// The end of the file here has no branch: it ends the program with the report.
void skip_record(int unit);
// The same, with the branches a read may name (only the end of the file can
// happen): for passing over many records of a large file quickly.
ReadStatus skip_record(int unit, Branches branches);

// --- Internal records: a character variable (or a slice of one) is one record ---

void write_internal(std::span<char> record, std::string_view format,
                    std::initializer_list<OutItem> items);
ReadStatus read_internal(std::string_view record, std::string_view format,
                         std::initializer_list<InItem> items, Branches branches = {});
ReadStatus read_free_internal(std::string_view record, std::initializer_list<InItem> items,
                              Branches branches = {});

// --- Units and files. Names are taken without leading and trailing blanks. ---

// What a last line without a line end is. An answer, a list entry or a value
// typed into a text file counts; in a file of fixed fields a cut last line
// must not read as a short record of blanks (zeros), so there it ends the file.
enum class UnendedLine { is_record, ends_file };

// Status OLD, action READ.
void open_read(int unit, std::string_view name, UnendedLine unended = UnendedLine::is_record);
// Status OLD for a file the program only reads, though the open is one for
// reading and writing in all but name: a read-only file can be read, and a
// directory is refused here, as such an open refuses it.
void open_existing_for_reading(int unit, std::string_view name);
// Status OLD and UNKNOWN (a missing file is created empty), for reading and
// writing. A file that may not be written is refused here. Written records go
// to a new file that replaces the old one whole when the unit is closed, or,
// where the directory allows no such replacement, to the file itself, cut
// after them; a file never written keeps its old contents. A FIFO or a device
// is only written.
void open_old(int unit, std::string_view name);
void open_unknown(int unit, std::string_view name);
bool exists(std::string_view name);  // the INQUIRE by name (reported as "*")
void close(int unit);                // harmless when not connected

// --- Console helpers, the stop and the report ---

// Hands the console lines held back (while the console is no terminal) to
// the system now: before long work, so that a piped console shows what is
// being done before it is done.
void flush_console();

// One blank and `text` on a line, then one console line read and ignored.
void pause(std::string_view text);

// Closes every unit, writes nothing, exits with `exit_status`: 0, or
// kIncompleteStop for a stop that ends a search without completing it, so a
// script can tell a failed search from a result.
inline constexpr int kIncompleteStop = 1;
[[noreturn]] void stop(int exit_status = 0);

// A character variable of declared length `length`: `value` cut or blank-filled.
std::string fixed(std::string_view value, std::size_t length);

}  // namespace textio
