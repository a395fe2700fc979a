// The stages of one Terravex search, in the order the driver runs them. Each
// works on the program's one State; none returns a status: a stage that ends
// the program does so itself (stop or I/O error report).
#pragma once

#include "extract/state.h"

namespace terravex {

// The data-set block of State::CRU: returns with a catalogue entry chosen and
// INFL open on unit 13, or stops the program at the exit choice.
void run_dataset_block(State& s);

// Builds OUTFL (".TSF") and OUTFL2 (".XY") from INFL.
void name_outputs(State& s);
// Builds a 65-character output name from the first 40 characters of INFL.
std::string output_name(const std::string& infl, std::string_view suffix);
// Squeezes the blanks out of the first `size` characters of `string`.
void stringclean(std::string& string, int size);

void region_dialogue(State& s);
void time_span_dialogue(State& s);

// Grid path, in order.
void region_window(State& s);
void grid_loader(State& s);
void thinning_dialogue(State& s);
void ftest_offer(State& s);
void ftest_cell(State& s, int J, int K);  // per land cell, before its series; only with FOK
void cell_output(State& s);               // ends with the summary and the closes

}  // namespace terravex
