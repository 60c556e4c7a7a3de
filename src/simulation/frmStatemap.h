#pragma once
// The location window: the data root folder, the state map, the county maps and list, and the
// soil trees; it hands county, soil and soil-file stem over to the model-run window.
#include "Form.h"
#include "locationdata.h"

#include <QColor>
#include <QPointF>

#include <filesystem>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace bio {

class PictureBox;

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

    // Fill colours of the maps.
    static inline const QColor RegionColor{196, 252, 119};
    static inline const QColor SelectedRegionColor{205, 171, 186};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    PictureBox* countyMap(int i) const;
    // Region picking on a map: restores the highlighted region, highlights the clicked one when
    // it is a plain region, and returns the first of seeds[0, searched) that is highlighted
    // (searched when none is).
    int pickRegion(PictureBox* map, const std::vector<sim::Seed>& seeds, int searched, int regions, int selection,
                   sim::Seed& previous, QPointF at);
    // The handlers.
    void stateMapClicked(QPointF at);
    void optionClicked(int i);
    void continueClicked();
    void countyListClicked(int i);
    void countyMapClicked(int k, QPointF at);
    void countySteps(int i);
    // The county choice undone: its fields, captions and soil tree cleared.
    void forgetCounty();
    void changeState();
    void handOver();
    void nodeClicked(QTreeWidget* tree, QTreeWidgetItem* node);
    void showTree(bool alphabetic);

    // The current state.
    int stateIndex_ = 0;
    std::string stateWord_;
    int countyCount_ = 0;
    int soilCount_ = 0;
    // The state seeds and selection.
    std::vector<sim::Seed> stateSeeds_;
    int stateSelection_ = sim::kOtherLocation;
    sim::Seed previousStateSeed_;
    // The county table and selection; its seeds on the county map.
    std::vector<sim::CountyRecord> counties_;
    std::vector<sim::Seed> countySeeds_;
    int countySelection_ = 0;
    sim::Seed previousCountySeed_;
    // The soil part: the current county soil list, the county caption, the selected soil and
    // the state soil table of the last MapLoad.
    std::filesystem::path countySoilList_;
    QString countyCaption_;
    // The state word and county record of the last county choice (none: empty and -1).
    std::string countyState_;
    int countyChoice_ = -1;
    QString selectedSoil_;
    std::vector<sim::SoilRecord> soils_;
    bool fillingList_ = false; // the window itself changes the county list
};

} // namespace bio
