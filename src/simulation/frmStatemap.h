#pragma once
// The location window: the data root folder, the state map, the county maps and list, and the
// soil trees; it hands county, soil and soil-file stem over to the model-run window.
#include "Form.h"

namespace bio {

class frmStatemap : public Form {
    Q_OBJECT
public:
    frmStatemap();
    void load() override;

    // Asks for the data root folder; the chosen folder, or "" on Cancel.
    QString SetCurPath();
    void StatesLoad();
    void SelectState(int Istate);
    void MapLoad();
    void LoadSoilData();
    void seriesTree();
    void countyTree();
    void CountiesFound();
};

} // namespace bio
