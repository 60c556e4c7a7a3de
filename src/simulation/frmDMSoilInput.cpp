/*
 * Builds the soil window and turns its fields into a pair of soil files, then runs a separate
 * program on the first of them. The constructor creates the controls and wires the buttons, and
 * load() fills the starting values. Two pieces of state feed the files: layerClass_, the texture
 * class number of each layer, and textures_, the parameter table. A layer's "<<" makes it the
 * current layer, after which a click on a texture option is stored for that layer. Grid edits
 * reach textures_ only through saveChanges(), and createSoilFile() reads both when it writes.
 */
#include "frmDMSoilInput.h"

#include "Controls.h"
#include "Platform.h"
#include "Settings.h"
#include "clsExeCmd.h"
#include "dataroot.h"
#include "failure.h"
#include "frmDMODRun.h"
#include "numtext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>

namespace bio {

namespace {

// Already in the unit resize() takes, whereas the width goes through px(). The lowest buttons end
// at 392 + 34 = 426, so a smaller value soon cuts them off.
constexpr int kWindowHeight = 436;
// The margin around the window's frames and fields.
constexpr int kMargin = 8;
constexpr int kRowHeight = 22;

// The grid's five parameter columns: field names and headings.
struct GridColumn {
    // The stem of the control names: indexed() adds the row. The heading's caption drops the first
    // three letters, so "txtAlpha" gives "lblVGAlpha" and a new name needs a three-letter prefix
    // too.
    const char* name;
    const char* heading;
    // A pointer to member, so that filling and saving the grid can each run one loop over the
    // columns instead of naming every parameter.
    float sim::VanGenuchten::*value;
};
// The order here is the order on screen, since the constructor places column k by its index. Its
// two column loops count to 5 and must change with this table.
const GridColumn kGridColumns[] = {
    {"txtTResid", "Theta-R", &sim::VanGenuchten::thetaR},
    {"txtTSat", "Theta-S", &sim::VanGenuchten::thetaS},
    {"txtAlpha", "alpha (1/cm)", &sim::VanGenuchten::alpha},
    {"txtN", "n", &sim::VanGenuchten::n},
    {"txtKS", "Ks (cm/h)", &sim::VanGenuchten::ks},
};

// The size is passed along because a string_view need not end in a null character.
QString latin(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QPushButton* wrapButton(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    return button<WrapButton>(parent, name, text, r);
}

// Read-only, so a user cannot type over a layer number or a texture name; a texture changes only
// through the option buttons.
QLineEdit* shownOnly(QWidget* parent, const QString& name, const QString& start, const QRect& r)
{
    return makeReadOnly(field(parent, name, start, r), systemButtonFace());
}

// A frame that lies over others in the same place: it paints its own background.
QGroupBox* coveringFrame(QWidget* parent, const QString& name, const QString& title, const QRect& r)
{
    auto* f = frame(parent, name, title, r);
    f->setAutoFillBackground(true);
    return f;
}

} // namespace

// The other methods find the controls by name, not through stored pointers. A name changed here
// must also change where handlers rebuild it with indexed() or text().
frmDMSoilInput::frmDMSoilInput() : Form(QStringLiteral("frmDMSoilInput"))
{
    setCentredOnFirstShow(true);
    setWindowTitle(QStringLiteral("Drainmod Soil File from Soil Texture"));
    resize(px(8050), kWindowHeight);

    // The layer frame: number, thickness, texture and the button that chooses it.
    auto* layers = frame(this, QStringLiteral("fraLayers"), QStringLiteral("Soil Layers"), {8, 8, 300, 196});
    caption(layers, QStringLiteral("lblLayer"), QStringLiteral("Layer"), {10, 20, 46, 18}, Qt::AlignCenter);
    caption(layers, QStringLiteral("lblThickness"), QStringLiteral("Thickness (in)"), {60, 20, 84, 18}, Qt::AlignCenter);
    caption(layers, QStringLiteral("lblTexture"), QStringLiteral("Texture"), {148, 20, 110, 18}, Qt::AlignCenter);
    for (int i = 1; i <= sim::kSoilLayers; ++i) {
        // Layer 1 stands at y 42, layer 2 at 72. A fifth would end at 184, inside the frame's
        // height of 196; a sixth would start at 192 and be cut off.
        const int y = 42 + (i - 1) * 30;
        shownOnly(layers, indexed(QStringLiteral("txtPoint"), i), QString::number(i), {10, y, 46, kRowHeight})
            ->setAlignment(Qt::AlignCenter);
        field(layers, indexed(QStringLiteral("txtX"), i), i == 1 ? QStringLiteral("60") : QString(), {60, y, 84, kRowHeight});
        // Only the text on show. The files take the class number from layerClass_, whose first
        // entry load() sets to 1, so the two starting values belong together.
        shownOnly(layers, indexed(QStringLiteral("txtY"), i), i == 1 ? QStringLiteral("Clay") : QString(),
                  {148, y, 110, kRowHeight});
        auto* set = button(layers, indexed(QStringLiteral("cmdSetTexture"), i), QStringLiteral("<<"),
                           {262, y, 30, kRowHeight});
        // The layer number is captured by value, as the loop variable is gone when the click
        // comes.
        onClick(set, QStringLiteral("Texture choice"), [this, i] { setTexture(i); });
    }

    // The soil's own fields; the title, a sentence, has the window's whole width below the panel.
    struct SoilField { const char *name, *label, *start; QRect label_r, field_r; };
    const SoilField soilFields[] = {
        {"txtName", "Soil Name", "SoilName", {8, 212, 120, kRowHeight}, {132, 212, 176, kRowHeight}},
        {"txtMax", "Maximum Root Depth (in)", "18", {8, 240, 190, kRowHeight}, {248, 240, 60, kRowHeight}},
        {"txtMean", "Average Root Depth (in)", "12", {8, 268, 190, kRowHeight}, {248, 268, 60, kRowHeight}},
        {"txtLayer", "Layer with Maximum Root Depth", "1", {8, 296, 236, kRowHeight}, {248, 296, 60, kRowHeight}},
        {"txtTitle", "Title", "Based on Layers in TAVR Official Series Description", {8, 358, 120, kRowHeight},
         {132, 358, 397, kRowHeight}},
    };
    for (const SoilField& f : soilFields) {
        // The caption's name comes from the field's: "txtName" gives "lblName".
        caption(this, QStringLiteral("lbl") + QString::fromLatin1(f.name + 3), QString::fromLatin1(f.label), f.label_r);
        field(this, QString::fromLatin1(f.name), QString::fromLatin1(f.start), f.field_r);
    }
    auto* additional = place<QCheckBox>(this, QStringLiteral("chkAdditionalData"), QRect{8, 324, 300, kRowHeight},
                                        QStringLiteral("Include Additional Data in  Soil Files"));
    // The check box is created after txtTitle but stands above it, and Qt otherwise tabs in order
    // of creation.
    setTabOrder(additional, control(QStringLiteral("txtTitle"))); // top to bottom, as they stand

    // The right-hand panel: the web pages, or the texture choice, in one place.
    const QRect panel{316, 8, 213, 340};
    // This frame and fraTexture fill the same rectangle, so the one raised last is the one seen.
    // load() and apply() raise this one, setTexture() the other.
    auto* shell = coveringFrame(this, QStringLiteral("fraShell"), QString(), panel);
    auto* series = wrapButton(shell, QStringLiteral("Command2"),
                              QStringLiteral("Visit TAVR Official Soil Series Descriptions Web Page"), {16, 40, 181, 56});
    auto* rosetta = wrapButton(shell, QStringLiteral("Command3"), QStringLiteral("Visit ARS ROSETTA Model Home Page"),
                               {16, 120, 181, 56});
    // Hidden but in use: createSoilFile() reads it as the root of both the soils folder and the
    // soil program's path.
    field(shell, QStringLiteral("txtCurPath"), QString(), {16, 300, 181, kRowHeight})->hide();
    onClick(series, QStringLiteral("Soil series descriptions"), [] { platform().openUrl(settings::kSoilSeriesUrl); });
    onClick(rosetta, QStringLiteral("Texture model home page"), [] { platform().openUrl(settings::kRosettaUrl); });

    auto* texture = coveringFrame(this, QStringLiteral("fraTexture"), QStringLiteral("Soil Texture"), panel);
    // Options are 22 apart from y 22, so the twelfth ends at 284, above the buttons at 296; a
    // thirteenth would run into them.
    for (int j = 1; j <= sim::kTextureClasses; ++j) {
        auto* o = option(texture, indexed(QStringLiteral("optTexture"), j), latin(sim::textureName(j)),
                         {16, 22 + (j - 1) * 22, 181, 20});
        onClick(o, QStringLiteral("Texture choice"), [this, j] { chooseTexture(j); });
    }
    // One option must be checked from the start: setTexture() looks for the checked one, and with
    // none the first "<<" would give its layer no class.
    control<QRadioButton>(indexed(QStringLiteral("optTexture"), 1))->setChecked(true);
    auto* vg = wrapButton(texture, QStringLiteral("Command1"), QStringLiteral("Update V-G Parameters"), {10, 296, 118, 36});
    auto* applyButton = wrapButton(texture, QStringLiteral("cmdApply"), QStringLiteral("Apply"), {136, 296, 67, 36});
    onClick(applyButton, QStringLiteral("Apply"), [this] { apply(); });

    auto* create = wrapButton(this, QStringLiteral("cmdK_Effect"), QStringLiteral("Create Soil File"), {316, 392, 120, 34});
    auto* exitButton = wrapButton(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"), {444, 392, 85, 34});
    onClick(create, QStringLiteral("Create Soil File"), [this] { createSoilFile(); });
    onClick(exitButton, QStringLiteral("Exit"), [this] { close(); });

    // The parameter grid covers the window's frames and fields while it is shown, within the
    // window's margin as they are.
    auto* grid = coveringFrame(this, QStringLiteral("fraVGP"), QStringLiteral("Van Genuchten Parameters"),
                               {kMargin, kMargin, px(8050) - 2 * kMargin, kWindowHeight - 2 * kMargin});
    caption(grid, QStringLiteral("lblVGTexture"), QStringLiteral("Soil Texture"), {8, 22, 122, 18}, Qt::AlignCenter);
    for (int k = 0; k < 5; ++k)
        caption(grid, QStringLiteral("lblVG") + QString::fromLatin1(kGridColumns[k].name + 3),
                QString::fromLatin1(kGridColumns[k].heading), {132 + k * 76, 22, 76, 18}, Qt::AlignCenter, Wrap::None);
    // Row 12 runs from y 330 to 352, just above the buttons at 362; a thirteenth row would overlap
    // them.
    for (int row = 1; row <= sim::kTextureClasses; ++row) {
        const int y = 44 + (row - 1) * 26;
        shownOnly(grid, indexed(QStringLiteral("txtTexture"), row), latin(sim::textureName(row)), {8, y, 122, kRowHeight});
        for (int k = 0; k < 5; ++k)
            field(grid, indexed(QString::fromLatin1(kGridColumns[k].name), row), QString(),
                  {134 + k * 76, y, 72, kRowHeight});
    }
    auto* save = wrapButton(grid, QStringLiteral("cmdUpdate"), QStringLiteral("Save Changes"), {150, 362, 140, 32});
    auto* reset = wrapButton(grid, QStringLiteral("cmdResetVG"), QStringLiteral("Reset to Default Values"),
                             {298, 362, 170, 32});
    grid->hide();
    // Raised at each showing, because load() and setTexture() raise other frames that would
    // otherwise lie over the grid.
    onClick(vg, QStringLiteral("Update V-G Parameters"), [grid] {
        grid->raise();
        grid->show();
    });
    onClick(save, QStringLiteral("Save Changes"), [this] { saveChanges(); });
    onClick(reset, QStringLiteral("Reset to Default Values"), [this] { Set_VG_Parameters(); });
}

// Defined here, where clsExeCmd is a complete type, which destroying the object held by exeCmd_
// requires.
frmDMSoilInput::~frmDMSoilInput() = default;

// The constructor leaves the grid fields empty; their first values come from here.
void frmDMSoilInput::load()
{
    resize(px(8050), height());
    control(QStringLiteral("fraShell"))->raise();
    Set_VG_Parameters();
    // Entries are numbered from 1 like the controls, and entry 0 is not used. Class 0 means no
    // texture chosen yet.
    layerClass_ = {};
    layerClass_[1] = 1;
}

// Replaces the table in use as well as the fields, so the defaults count at once, without Save
// Changes, and edits saved earlier are lost. The grid stays open.
void frmDMSoilInput::Set_VG_Parameters()
{
    textures_ = sim::defaultTextures();
    for (int row = 1; row <= sim::kTextureClasses; ++row)
        for (const GridColumn& c : kGridColumns)
            setText(indexed(QString::fromLatin1(c.name), row), plainSingle(textures_[static_cast<size_t>(row)].*c.value));
}

QString frmDMSoilInput::className(int textureClass) const
{
    // A layer without a texture has class 0 and so shows a blank instead of a lookup of an option
    // that does not exist.
    if (textureClass < 1 || textureClass > sim::kTextureClasses) return QString();
    return text(indexed(QStringLiteral("optTexture"), textureClass));
}

// "<<" of a layer: it becomes the current layer and takes the texture checked at once.
void frmDMSoilInput::setTexture(int layer)
{
    // Must be set before chooseTexture() runs, since that stores into the current layer.
    currentLayer_ = layer;
    auto* texture = control(QStringLiteral("fraTexture"));
    texture->show();
    texture->raise();
    for (int j = 1; j <= sim::kTextureClasses; ++j) {
        if (control<QRadioButton>(indexed(QStringLiteral("optTexture"), j))->isChecked()) {
            // The checked option is left over from the last choice, not taken from this layer.
            // After option 3 was chosen for layer 1, "<<" on layer 2 gives it class 3 at once,
            // even if it had class 5 before.
            chooseTexture(j);
            break;
        }
    }
}

void frmDMSoilInput::chooseTexture(int textureClass)
{
    if (currentLayer_ < 1) return; // the options are out of sight until a layer's "<<"
    layerClass_[static_cast<size_t>(currentLayer_)] = textureClass;
    setText(indexed(QStringLiteral("txtY"), currentLayer_), className(textureClass));
}

// The choice was already stored when the option was clicked, so this only closes the panel and
// shows the stored class again. Leaving without Apply does not undo a choice.
void frmDMSoilInput::apply()
{
    control(QStringLiteral("fraTexture"))->hide();
    control(QStringLiteral("fraShell"))->raise();
    if (currentLayer_ >= 1)
        setText(indexed(QStringLiteral("txtY"), currentLayer_), className(layerClass_[static_cast<size_t>(currentLayer_)]));
}

// Makes the typed parameters count: values not saved here are not used by createSoilFile(). Soil
// files already written stay as they are.
void frmDMSoilInput::saveChanges()
{
    // Every value is read before any is stored: a value beyond the single-precision range stops
    // the step with the table as it was and the grid still shown for the correction.
    sim::TextureTable edited = textures_;
    for (int row = 1; row <= sim::kTextureClasses; ++row) {
        for (const GridColumn& c : kGridColumns) {
            const QString name = indexed(QString::fromLatin1(c.name), row);
            edited[static_cast<size_t>(row)].*c.value =
                checkedSingle(number(name), "the value in " + name.toStdString() + " is too large");
        }
    }
    control(QStringLiteral("fraVGP"))->hide();
    textures_ = edited;
}

// The checks come before any writing, so a bad name or a missing folder leaves no files behind. A
// failure of the soil program comes later and does not remove the two files.
void frmDMSoilInput::createSoilFile()
{
    namespace fs = std::filesystem;
    const std::string root = text(QStringLiteral("txtCurPath")).toStdString();
    // The state is read from the model-run window at each press, so it decides which state's soils
    // folder receives the files.
    const std::string state = Forms::get<frmDMODRun>()->text(QStringLiteral("txtState")).toStdString();
    const std::string name = text(QStringLiteral("txtName")).toStdString();
    // The name is a file name in the soils folder, never a way out of it, and never blanks alone:
    // files named ".soi" and ".dsi" would name no soil.
    if (name.find_first_not_of(" \t") == std::string::npos)
        throw Failure("the soil has no name: type one in the Soil Name box");
    if (name.find_first_of("\\/") != std::string::npos)
        throw Failure("the soil name \"" + name + "\" holds a folder separator, so it names no file in the soils folder");
    const fs::path soils = sim::pathUnder(root, "\\" + state + "\\soils");
    std::error_code ec;
    // With an error code, is_directory() returns false instead of throwing, so a path that cannot
    // be examined ends in this same message. The folder is not created here.
    if (!fs::is_directory(soils, ec)) throw Failure("the soils folder \"" + soils.string() + "\" does not exist");
    const fs::path soiPath = sim::pathUnder(root, "\\" + state + "\\soils\\" + name + ".soi");
    const fs::path dsiPath = sim::pathUnder(root, "\\" + state + "\\soils\\" + name + ".dsi");

    sim::SoilDescription soil;
    soil.title = text(QStringLiteral("txtTitle")).toStdString();
    // Controls and layerClass_ count from 1, soil.layers from 0: layer 1 goes to element 0.
    // Thicknesses go on as typed text, and a layer without a texture goes on with class 0.
    for (int i = 1; i <= sim::kSoilLayers; ++i)
        soil.layers[static_cast<size_t>(i - 1)] = {text(indexed(QStringLiteral("txtX"), i)).toStdString(),
                                                   layerClass_[static_cast<size_t>(i)]};
    soil.maxRootDepth = text(QStringLiteral("txtMax")).toStdString();
    soil.meanRootDepth = text(QStringLiteral("txtMean")).toStdString();
    soil.rootLayer = text(QStringLiteral("txtLayer")).toStdString();
    sim::writeSoilFiles(soiPath, dsiPath, soil, textures_);

    // The soil program prepares the model's soil files from the characteristic file; its path is
    // one argument, blanks and all.
    const fs::path program = sim::pathUnder(root, "\\program\\dmsoilp");
    const qint64 pid = platform().startProgram(QString::fromStdString(program.string()),
                                               {QString::fromStdString(soiPath.string())}, false);
    if (pid == 0)
        throw Failure("the soil program \"" + program.string() +
                      "\" could not be started; the soil files are written, but not prepared for the model");
    // Made at the first run that gets this far and kept for later ones.
    if (!exeCmd_) exeCmd_ = std::make_unique<clsExeCmd>();
    // The wait must come before programExit(), as there is no exit status to read until the
    // program has ended.
    exeCmd_->WaitForTerm(pid);
    const ProgramExit e = platform().programExit(pid);
    // An exit that is not known ends quietly, like status 0. A crash goes on to the message
    // whatever its exit code is.
    if (!e.known || (!e.crashed && e.exitCode == 0)) return;
    std::string why = e.crashed ? "the soil program stopped abnormally"
                                : "the soil program ended with exit status " + std::to_string(e.exitCode);
    // Status 2 with a last line "bad layer" gives: the soil program ended with exit status 2: "bad
    // layer".
    if (!e.lastErrorLine.isEmpty()) why += ": \"" + e.lastErrorLine.toStdString() + "\"";
    throw Failure(why);
}

} // namespace bio
