#pragma once

#include "db/ResultSet.h"

// The completed view's "minutes taken" of each line, worked out on the board from the times as
// stored: one history row with a bad time shows without minutes instead of failing the page.
namespace board {

// The lines with the column time_dt added: whole minutes from the line's order time (upd_dt1)
// to the completion (k_reg_dt1) followed by "분", or empty when either is not a time.
[[nodiscard]] db::ResultSet withMinutesTaken(const db::ResultSet& lines);

} // namespace board
