#pragma once
// The soil window: a new soil from up to five layers of standard texture classes, written as the
// soil characteristic and soil layer files and prepared by the soil-preparation program.
#include "Form.h"
#include "soilfiles.h"

#include <array>
#include <memory>

namespace bio {

class clsExeCmd;

class frmDMSoilInput : public Form {
    Q_OBJECT
public:
    frmDMSoilInput();
    ~frmDMSoilInput() override;
    void load() override;

    // Sets the texture class table to the class averages and writes them into the grid.
    void Set_VG_Parameters();

private:
    void setTexture(int layer);
    void chooseTexture(int textureClass);
    void apply();
    void saveChanges();
    void createSoilFile();
    QString className(int textureClass) const;

    sim::TextureTable textures_{};
    // The texture class of each layer 1 to 5 (0: none chosen); index 0 is unused.
    std::array<int, sim::kSoilLayers + 1> layerClass_{};
    int currentLayer_ = 0; // the layer whose "<<" was pressed last
    std::unique_ptr<clsExeCmd> exeCmd_;
};

} // namespace bio
