#pragma once
// The least a data root needs for the location window to be created: its state map and state
// seed table. Window tests that touch the location window (the model-run window takes its state
// word from it) write these and answer its folder chooser with the folder.
#include <QString>

namespace bio::test {

// Cells of the state map that stateMapRoot writes: 4 x 3 squares of this side with black
// borders; states 0 to 9 in cells 0 to 9, "Other Location" in cell 10, cell 11 unnamed.
constexpr int kStateCell = 100;
// The centre of a cell.
int stateCellX(int cell);
int stateCellY(int cell);

// Writes "midwest0.bmp" and "midwest.csv" into the folder (made if needed); returns the folder.
QString writeStateMapRoot(const QString& folder);

} // namespace bio::test
