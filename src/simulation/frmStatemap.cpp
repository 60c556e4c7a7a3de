#include "frmStatemap.h"

#include "Controls.h"
#include "DisableXX.h"
#include "Guard.h"
#include "PictureBox.h"
#include "Platform.h"
#include "Settings.h"
#include "dataroot.h"
#include "failure.h"
#include "frmDMODRun.h"
#include "plainfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeWidget>

// The county maps live in a resource of the static library, which must be brought in by name.
static void initCountyMapResources() { Q_INIT_RESOURCE(countymaps); }

namespace bio {

using sim::Seed;

namespace {

constexpr int kCountyMaps = 10;
const QColor kBorder(Qt::black);
const QColor kSoilPaint(255, 0, 0);
constexpr int kKeyRole = Qt::UserRole;
// The county option's caption while no county is chosen.
const QString kCountyOptionCaption = QStringLiteral(" County Soils Normally Drained");

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The path of a file under the data root; "\" separates its parts.
std::filesystem::path underDataRoot(const std::string& rest) { return sim::dataPath("\\" + rest); }

// Loads a bitmap into a picture box at its own size.
void loadPicture(PictureBox* p, const QImage& img) {
    // The box takes the bitmap's size, so a mouse position inside the box is also a pixel position
    // on the bitmap; pickRegion and the seed points depend on this.
    p->resize(img.size());
    p->setImage(img);
}

constexpr FileKind kStateMap{"the state map", "a state map", kTableFileBytes};
constexpr FileKind kSoilMap{"the soil-distribution map", "a soil-distribution map", kTableFileBytes};

// The room a map may take: its picture box's size as the window lays it out, kept from the first
// load (a map sets the box to its own size).
QSize mapRoom(PictureBox* p)
{
    const char* const key = "mapRoom";
    if (!p->property(key).isValid()) p->setProperty(key, p->size());
    return p->property(key).toSize();
}

// A map under the data root, at its own size. Its seeds are its own pixels, so a map larger than
// its picture box cannot be scaled to fit: it is refused, told from the picture's header before
// the picture is decoded.
void loadPicture(PictureBox* p, const std::filesystem::path& path, const FileKind& kind)
{
    const std::string bytes = readPlainFile(path, kind);
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize room = mapRoom(p);
    auto refuseLarger = [&](QSize size) {
        if (size.width() <= room.width() && size.height() <= room.height()) return;
        throw Failure(std::string(kind.what) + " \"" + path.string() + "\" is " + std::to_string(size.width()) + " x " +
                      std::to_string(size.height()) + " pixels, larger than the " + std::to_string(room.width()) +
                      " x " + std::to_string(room.height()) + " pixels the window has for it");
    };
    if (reader.size().isValid()) refuseLarger(reader.size());
    const QImage img = reader.read();
    if (img.isNull())
        throw Failure(std::string(kind.what) + " \"" + path.string() + "\" cannot be read as a picture (" +
                      s(reader.errorString()) + ")");
    refuseLarger(img.size());
    loadPicture(p, img);
}

// Paints the region around a seed with black as the border colour. A gap in a black outline would
// let the colour run into the neighbouring region, and the later colour tests would then pick the
// wrong one.
void fill(PictureBox* p, const Seed& at, const QColor& colour)
{
    p->setFillColor(colour);
    p->floodFill(at.x, at.y, kBorder, false);
}

bool hasColour(const PictureBox* p, const Seed& at, const QColor& colour)
{
    // An invalid colour counts as no match, and alpha plays no part because rgb() leaves it out.
    const QColor c = p->point(at.x, at.y);
    return c.isValid() && c.rgb() == colour.rgb();
}

// A mouse position made whole (half to even) on the bitmap's pixels.
Seed wholePoint(QPointF at)
{
    return {checkedInt16(at.x(), "the mouse position is off the map"),
            checkedInt16(at.y(), "the mouse position is off the map")};
}

// Builds a soil tree node by node; a key that is already in the tree stops the building at that
// record, the nodes added before it staying.
class TreeBuilder {
public:
    // The root is registered under the key "Root" and counts as the last node, so the scroll in
    // the destructor has a target even when nothing else was added.
    TreeBuilder(QTreeWidget* tree, const QString& rootText) : tree_(tree)
    {
        tree_->clear();
        root_ = new QTreeWidgetItem(tree_, QStringList(rootText));
        root_->setData(0, kKeyRole, QStringLiteral("Root"));
        keys_.insert(QStringLiteral("Root"), root_);
        last_ = root_;
    }
    ~TreeBuilder()
    {
        // Scroll the last node added into view, whether or not the building went through.
        tree_->scrollToItem(last_);
    }
    // Must come before the first soil(), which hangs its node under the letter added last.
    // Returning to an earlier letter asks for the same key again and throws, so records have to be
    // grouped by initial: A, B, A stops at the second A.
    void letter(const QString& letter)
    {
        current_ = add(root_, q(sim::letterKey(s(letter))), q(sim::letterText(s(letter))));
    }
    void soil(const QString& key, const QString& text) { add(current_, key, text); }

private:
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& key, const QString& text)
    {
        // Letters and soils share one set of keys, so a soil key equal to a letter key is refused
        // as well. The test comes before the node is made, so a refused record leaves no trace in
        // the tree.
        if (keys_.contains(key))
            throw Failure("the soil tree already has a node with the key \"" + s(key) + "\" (the soil \"" + s(text) +
                          "\")");
        auto* node = new QTreeWidgetItem(parent, QStringList(text));
        node->setData(0, kKeyRole, key);
        keys_.insert(key, node);
        last_ = node;
        return node;
    }
    QTreeWidget* tree_;
    QTreeWidgetItem* root_ = nullptr;
    QTreeWidgetItem* current_ = nullptr;
    QTreeWidgetItem* last_ = nullptr;
    // Holds the keys of this one building run; the two soil trees are built by separate builders
    // and may use the same keys.
    QHash<QString, QTreeWidgetItem*> keys_;
};

// The first character of a name (empty for an empty name).
QString initial(const QString& name) { return name.left(1); }

// First character in capitals, the rest in small letters.
QString capitalised(const QString& name) { return name.left(1).toUpper() + name.mid(1).toLower(); }

void styleTree(QTreeWidget* tree)
{
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setItemsExpandable(true);
    tree->setFrameShape(QFrame::Box);
    tree->setFrameShadow(QFrame::Plain);
    tree->setLineWidth(1);
}

// The decorative strip beside the county maps: a drained field over its soil, the tile line
// running into a woodchip trench.
QImage decorativeStrip(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    // Heights are whole-number percentages: for the strip's 452 pixels the ground lies at 452 * 30
    // / 100 = 135.
    const int ground = h * 30 / 100;
    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0, QColor(120, 170, 225));
    sky.setColorAt(1, QColor(214, 232, 246));
    g.fillRect(0, 0, w, ground, sky);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 236, 150));
    g.drawEllipse(QPointF(w * 0.78, h * 0.08), w * 0.08, w * 0.08);
    // Crop rows on the field.
    for (int x = 6; x < w; x += 18) {
        g.setPen(QPen(QColor(60, 130, 50), 2));
        for (int k = 0; k < 4; ++k)
            g.drawLine(QPointF(x + k * 2, ground), QPointF(x - 4 + k * 4, ground - 18 - (k % 2) * 6));
    }
    // Soil layers.
    const QColor layers[] = {QColor(92, 64, 42), QColor(128, 92, 58), QColor(160, 124, 80), QColor(184, 156, 110)};
    // Five depths bound four layers, each filled from its own depth to the next. At a height of
    // 452 they are 135, 189, 271, 361 and 452, so the layers join without gaps.
    const int depths[] = {ground, h * 42 / 100, h * 60 / 100, h * 80 / 100, h};
    for (int i = 0; i < 4; ++i) g.fillRect(0, depths[i], w, depths[i + 1] - depths[i], layers[i]);
    // The woodchip trench on the right, with the tile line feeding it.
    const QRectF trench(w * 0.56, ground, w * 0.34, h * 0.40);
    g.setBrush(QColor(206, 170, 96));
    g.setPen(QPen(QColor(70, 50, 30), 1));
    g.drawRect(trench);
    g.setPen(QPen(QColor(120, 84, 40), 2));
    // The rows are 9 pixels apart, so y / 9 changes parity from row to row and shifts every second
    // row by 5 pixels: y = 141 gives 15, odd and shifted, and y = 150 gives 16, not shifted.
    for (int y = static_cast<int>(trench.top()) + 6; y < trench.bottom(); y += 9)
        for (int x = static_cast<int>(trench.left()) + 4 + (y / 9 % 2) * 5; x < trench.right() - 4; x += 10)
            g.drawLine(QPointF(x, y), QPointF(x + 5, y + 2));
    // At 55 percent of the height the tile line meets the trench, which spans 30 to 70 percent. It
    // is drawn twice, a wide dark line first and a narrow light dashed one over it.
    const double tile = h * 0.55;
    g.setPen(QPen(QColor(40, 40, 40), 6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0, tile), QPointF(trench.left(), tile));
    g.setPen(QPen(QColor(230, 230, 230), 2, Qt::DashLine));
    g.drawLine(QPointF(0, tile), QPointF(trench.left(), tile));
    // Water leaving the trench at its outlet.
    g.setPen(QPen(QColor(60, 120, 220), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(trench.right(), trench.bottom() - 12), QPointF(w, trench.bottom() - 12));
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn on the far edges of its rectangle, so the size is reduced by
    // one to keep the right and bottom lines inside the image.
    g.drawRect(0, 0, w - 1, h - 1);
    return img;
}

} // namespace

frmStatemap::frmStatemap() : Form(QStringLiteral("frmStatemap"))
{
    setCentredOnFirstShow(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Select a State"));
    const sim::StateRow& first = sim::stateRow(0);
    stateWord_ = first.word;
    countyCount_ = first.counties;
    soilCount_ = first.soils;
    build();
}

void frmStatemap::build()
{
    initCountyMapResources();
    setFixedSize(980, 604);
    const QRect top(8, 8, 964, 500);

    // The tabs first, so that the state frame lies over them.
    auto* tabs = place<QTabWidget>(this, QStringLiteral("SSTab1"), top);
    auto* county = new QWidget;
    county->setObjectName(QStringLiteral("SSTab1Page0"));
    tabs->addTab(county, QStringLiteral("Selecting County"));
    auto* soil = new QWidget;
    soil->setObjectName(QStringLiteral("SSTab1Page1"));
    tabs->addTab(soil, QStringLiteral("Selecting Soil"));
    tabs->hide();

    auto* state = caption(county, QStringLiteral("lblState"), QStringLiteral("Brevalon"), {10, 6, 220, 22},
                          kLeftMiddle, Wrap::None);
    QFont bold = state->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    state->setFont(bold);
    auto* list = place<QListWidget>(county, QStringLiteral("lstStates"), {10, 34, 220, 430});
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
        guarded(QStringLiteral("Choosing a county"), [&] { countyListClicked(list->row(item)); });
    });
    // Moving through the list with the keys chooses the county too; a mouse press waits for its
    // click, and the window's own changes of the entry run their steps themselves.
    connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
        if (fillingList_ || !list->hasFocus() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
        guarded(QStringLiteral("Choosing a county"), [&] { countyListClicked(row); });
    });
    for (int i = 0; i <= kCountyMaps; ++i) {
        auto* map = place<PictureBox>(county, indexed(QStringLiteral("picShown"), i), {240, 8, 452, 452});
        const int source = i < kCountyMaps ? i : 3;
        QImage img(QStringLiteral(":/maps/county%1.bmp").arg(source));
        if (!img.isNull()) loadPicture(map, img);
        map->hide();
        if (i < kCountyMaps) map->installEventFilter(this);
    }
    auto* strip = place<PictureBox>(county, QStringLiteral("Picture1"), {706, 8, 240, 452});
    strip->setImage(decorativeStrip(strip->size()));

    // The options and the trees fill the left of the tab, the distribution map its right: the
    // longest captions (a long state word or county name) stay clear of the map.
    constexpr int kSoilLeft = 476;
    auto* alphabetic = option(soil, QStringLiteral("optAlphabetic"), QStringLiteral("Brevalon Soils Normally Drained"),
                              {10, 6, kSoilLeft, 22});
    auto* countySoils = option(soil, QStringLiteral("optCountySoils"), kCountyOptionCaption,
                               {10, 30, kSoilLeft, 22});
    countySoils->setChecked(true);
    alphabetic->installEventFilter(this);
    countySoils->installEventFilter(this);
    // Lines, plus and minus boxes and text: the classic tree drawing, whatever the desktop's style.
    QStyle* treeStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (treeStyle) treeStyle->setParent(this);
    for (const char* name : {"tvwSoilSeries", "tvwCountySoils"}) {
        auto* tree = place<QTreeWidget>(soil, QString::fromLatin1(name), {10, 58, kSoilLeft, 404});
        if (treeStyle) tree->setStyle(treeStyle);
        styleTree(tree);
        connect(tree, &QTreeWidget::itemClicked, this, [this, tree](QTreeWidgetItem* node) {
            guarded(QStringLiteral("Choosing a soil"), [&] { nodeClicked(tree, node); });
        });
    }
    // The tree in sight is the checked option's.
    showTree(false);
    place<PictureBox>(soil, QStringLiteral("picSoil"), {kSoilLeft + 20, 8, 452, 452});

    // The state frame: the state map, one option per state and Continue.
    auto* states = frame(this, QStringLiteral("fraStates"), QString(), top);
    auto* map = place<PictureBox>(states, QStringLiteral("picStates"), {12, 16, 640, 470});
    map->installEventFilter(this);
    caption(states, QStringLiteral("Label3"), QStringLiteral("Click a state on the map or choose it below"),
            {680, 16, 270, 22}, kLeftMiddle, Wrap::None);
    for (int i = 0; i <= sim::kOtherLocation; ++i) {
        auto* opt = option(states, indexed(QStringLiteral("OptState"), i), q(sim::stateRow(i).caption),
                           {690, 46 + i * 30, 240, 24});
        if (i == 0) opt->setChecked(true);
        onClick(opt, q(sim::stateRow(i).caption), [this, i] { optionClicked(i); });
    }
    onClick(button(states, QStringLiteral("Command1"), QStringLiteral("Continue"), {690, 390, 180, 36}),
            QStringLiteral("Continue"), [this] { continueClicked(); });

    // Below: the captions of the soil choice, the county and soil fields and the buttons.
    caption(this, QStringLiteral("lblCounty"), QString(), {8, 512, 480, 22}, kLeftMiddle, Wrap::None);
    caption(this, QStringLiteral("lblSoil"), QString(), {496, 512, 476, 22}, kLeftMiddle, Wrap::None);
    caption(this, QStringLiteral("Label1"), QStringLiteral("County"), {8, 542, 48, 28}, kLeftMiddle, Wrap::None);
    field(this, QStringLiteral("txtLocation"), QString(), {58, 542, 146, 28});
    caption(this, QStringLiteral("Label2"), QStringLiteral("Soil"), {214, 542, 32, 28}, kLeftMiddle, Wrap::None);
    field(this, QStringLiteral("txtSoil"), QString(), {248, 542, 198, 28});
    onClick(button(this, QStringLiteral("cmdPath"), QStringLiteral("Change State"), {458, 540, 110, 32}),
            QStringLiteral("Change State"), [this] { changeState(); });
    onClick(button(this, QStringLiteral("cmdContinue"), QStringLiteral("Specify Drainage Depth and Spacing"),
                   {576, 540, 270, 32}),
            QStringLiteral("Specify Drainage Depth and Spacing"), [this] { handOver(); });
    onClick(button(this, QStringLiteral("cmdExit"), QStringLiteral("Close Window"), {854, 540, 118, 32}),
            QStringLiteral("Close Window"), [this] { close(); });
    caption(this, QStringLiteral("lblWeather"), QString(), {8, 578, 964, 20}, kLeftMiddle, Wrap::None);
}

PictureBox* frmStatemap::countyMap(int i) const { return control<PictureBox>(indexed(QStringLiteral("picShown"), i)); }


void frmStatemap::load()
{
    DisableCloseCommand(this);
    sim::DataRoot() = "C:\\KAVRO";
    sim::DataRoot() = s(SetCurPath());
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    // Goes back to state 0, the state whose option build checked, so Continue works without any
    // click on the map.
    const sim::StateRow& first = sim::stateRow(0);
    stateIndex_ = 0;
    stateWord_ = first.word;
    countyCount_ = first.counties;
    soilCount_ = first.soils;
    setText(QStringLiteral("lblState"), stateWord_);
    control(QStringLiteral("fraStates"))->raise();
    StatesLoad();
}

QString frmStatemap::SetCurPath()
{
    const QString samples = QCoreApplication::applicationDirPath() + QStringLiteral("/sample-data-root");
    const QString start = QDir(samples).exists() ? samples : QDir::homePath();
    auto chosen = platform().chooseFolder(this, QStringLiteral("Select the directory with the State databases"), start);
    // A cancelled dialog gives an empty text, just as choosing the root folder does below.
    if (!chosen) return {};
    // Without a trailing separator: the root folder itself gives the empty text, every path then
    // starting at the root.
    QString folder = QDir::fromNativeSeparators(*chosen);
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    // The paths appended to the data root start with their own separator, which is why none is
    // left at the end: "C:/data/" becomes "C:/data" before the separators are made native.
    return QDir::toNativeSeparators(folder);
}

void frmStatemap::StatesLoad()
{
    auto* map = control<PictureBox>(QStringLiteral("picStates"));
    loadPicture(map, underDataRoot("midwest0.bmp"), kStateMap);
    stateSeeds_ = sim::readStateSeeds(underDataRoot("midwest.csv"));
    stateSelection_ = sim::kOtherLocation;
    previousStateSeed_ = stateSeeds_[sim::kOtherLocation];
    for (int i = 0; i < sim::kMapStates; ++i) fill(map, stateSeeds_[static_cast<size_t>(i)], RegionColor);
    fill(map, stateSeeds_[sim::kOtherLocation], SelectedRegionColor);
    map->update();
}

void frmStatemap::SelectState(int Istate)
{
    // Hides the map of the state chosen before. The new one is merely brought forward here;
    // continueClicked shows it.
    for (int i = 0; i < kCountyMaps; ++i) countyMap(i)->hide();
    stateIndex_ = Istate;
    const sim::StateRow& row = sim::stateRow(Istate);
    // The word names the state's folder and begins its file names, and the two counts tell the
    // table readers how many records to expect, so the three must come from the same row.
    stateWord_ = row.word;
    countyCount_ = row.counties;
    soilCount_ = row.soils;
    // Indexes beyond the maps have no county map to bring forward.
    if (Istate >= 0 && Istate <= kCountyMaps) countyMap(Istate)->raise();
    setText(QStringLiteral("lblState"), stateWord_);
    setText(QStringLiteral("optAlphabetic"), stateWord_ + " Soils Normally Drained (Alphabetic)");
}

// Moves the highlight to the clicked region and returns the index of the first highlighted seed,
// or searched if there is none. With region 2 selected and a click in region 5, region 2 gets
// RegionColor, region 5 the selected colour, and the search returns 5. The first searched seeds
// are looked at, but a selection from regions upward means that there is nothing to repaint.
int frmStatemap::pickRegion(PictureBox* map, const std::vector<Seed>& seeds, int searched, int regions, int selection,
                            Seed& previous, QPointF at)
{
    const Seed click = wholePoint(at);
    // Undoing the old highlight comes before the colour test, so a click in the region already
    // selected finds RegionColor there and selects it again.
    if (selection < regions) fill(map, previous, RegionColor);
    map->update();
    if (hasColour(map, click, RegionColor)) {
        fill(map, click, SelectedRegionColor);
        // The clicked pixel serves as the seed for the next repaint. After a miss the old seed
        // stays, and painting it again changes nothing.
        previous = click;
    }
    for (int i = 0; i < searched && i < static_cast<int>(seeds.size()); ++i)
        if (hasColour(map, seeds[static_cast<size_t>(i)], SelectedRegionColor)) return i;
    return searched;
}

void frmStatemap::stateMapClicked(QPointF at)
{
    // No seeds means StatesLoad has not completed, so there are no regions to pick from.
    if (stateSeeds_.empty()) return;
    auto* map = control<PictureBox>(QStringLiteral("picStates"));
    // The seed of the other location is searched as well, hence the + 1, but it lies outside the
    // repainted regions, so its highlight survives while states are being chosen.
    const int i = pickRegion(map, stateSeeds_, sim::kOtherLocation + 1, sim::kMapStates, stateSelection_,
                             previousStateSeed_, at);
    // No seed highlighted (Change State repainted region 10 and the click found no region): no
    // state is chosen, and the current one stays.
    if (i > sim::kOtherLocation) {
        map->update();
        return;
    }
    stateSelection_ = i;
    auto* opt = control<QRadioButton>(indexed(QStringLiteral("OptState"), i));
    // Bringing the option into line also runs its steps: they repaint the clicked region and
    // highlight it again from its own seed, so the map looks the same and the remembered point
    // becomes the seed.
    if (!opt->isChecked()) {
        opt->setChecked(true);
        optionClicked(i);
    }
    SelectState(i);
    map->update();
}

void frmStatemap::optionClicked(int i)
{
    if (stateSeeds_.empty()) return;
    auto* map = control<PictureBox>(QStringLiteral("picStates"));
    // Going from state 2 to state 6 repaints region 2 from the remembered seed and then highlights
    // region 6. Choosing the other location clears the old state and paints nothing new.
    if (stateSelection_ < sim::kMapStates) fill(map, previousStateSeed_, RegionColor);
    if (i < sim::kMapStates) {
        fill(map, stateSeeds_[static_cast<size_t>(i)], SelectedRegionColor);
        map->update();
    }
    previousStateSeed_ = stateSeeds_[static_cast<size_t>(i)];
    stateSelection_ = i;
    SelectState(i);
}

void frmStatemap::continueClicked()
{
    setWindowTitle(QStringLiteral("Select County-specific Weather and Soil Data"));
    control(QStringLiteral("fraStates"))->hide();
    if (stateWord_ != "Other") {
        control(QStringLiteral("SSTab1"))->show();
        countyMap(stateIndex_)->show();
        MapLoad();
        return;
    }
    // Only the bottom row stays in sight, also when an earlier Continue showed the tabs.
    control(QStringLiteral("SSTab1"))->hide();
    stateIndex_ = 0;
    auto* run = Forms::get<frmDMODRun>();
    run->show();
    run->TakeStateWord();
    run->InitializeSoilWeather();
    run->setText(QStringLiteral("txtState"), QStringLiteral("Brevalon"));
}

void frmStatemap::MapLoad()
{
    // A load that stops on a missing or short file leaves no county or soil of the state before:
    // picked from such leftovers, a county would be painted on the wrong map and a soil's stem
    // taken from another state's table.
    counties_.clear();
    countySeeds_.clear();
    soils_.clear();
    {
        const QScopedValueRollback filling(fillingList_, true);
        control<QListWidget>(QStringLiteral("lstStates"))->clear();
    }
    control<QTreeWidget>(QStringLiteral("tvwSoilSeries"))->clear();
    // The county chosen in this state stays chosen, with its soil tree; one chosen in another
    // state is no county of this one, so its fields and its tree go together.
    const bool sameState = countyState_ == stateWord_;
    if (!sameState) forgetCounty();
    const std::string folder = stateWord_ + "\\" + stateWord_;
    loadPicture(control<PictureBox>(QStringLiteral("picSoil")), underDataRoot(folder + "seriesloc0.bmp"), kSoilMap);
    counties_ = sim::readCountyTable(underDataRoot(folder + "counties.csv"), countyCount_);
    countySeeds_.clear();
    for (const auto& c : counties_) countySeeds_.push_back(c.map);
    countySelection_ = countyCount_;
    previousCountySeed_ = counties_.back().map;
    auto* list = control<QListWidget>(QStringLiteral("lstStates"));
    PictureBox* map = countyMap(stateIndex_);
    {
        const QScopedValueRollback filling(fillingList_, true);
        list->clear();
        for (int i = 0; i < countyCount_; ++i) {
            list->addItem(q(counties_[static_cast<size_t>(i)].name));
            fill(map, counties_[static_cast<size_t>(i)].map, RegionColor);
        }
    }
    if (sameState && countyChoice_ >= 0 && countyChoice_ < countyCount_) {
        const Seed& seed = counties_[static_cast<size_t>(countyChoice_)].map;
        fill(map, seed, SelectedRegionColor);
        previousCountySeed_ = seed;
        countySelection_ = countyChoice_;
        const QScopedValueRollback filling(fillingList_, true);
        list->setCurrentRow(countyChoice_);
    }
    map->update();
    LoadSoilData();
    seriesTree();
}

void frmStatemap::forgetCounty()
{
    control<QTreeWidget>(QStringLiteral("tvwCountySoils"))->clear();
    if (countyState_.empty()) return; // no county was chosen: a typed county stays
    setText(QStringLiteral("txtLocation"), QString());
    setText(QStringLiteral("lblCounty"), QString());
    setText(QStringLiteral("optCountySoils"), kCountyOptionCaption);
    countySoilList_.clear();
    countyCaption_.clear();
    countyState_.clear();
    countyChoice_ = -1;
}

void frmStatemap::countyListClicked(int i)
{
    // The current row is -1 when the list has no current entry; nothing is chosen then.
    if (i < 0 || counties_.empty()) return;
    PictureBox* map = countyMap(stateIndex_);
    if (countySelection_ < countyCount_) {
        fill(map, previousCountySeed_, RegionColor);
        map->update();
    }
    if (i < countyCount_) {
        fill(map, counties_[static_cast<size_t>(i)].map, SelectedRegionColor);
        map->update();
    }
    // From here on the highlight belongs to the table's seed, also when the region was first
    // painted from a clicked pixel.
    previousCountySeed_ = counties_[static_cast<size_t>(i)].map;
    countySelection_ = i;
    countySteps(i);
}

void frmStatemap::countyMapClicked(int k, QPointF at)
{
    if (counties_.empty()) return;
    // The clicked box decides which map later list choices paint on.
    stateIndex_ = k;
    PictureBox* map = countyMap(k);
    const int i = pickRegion(map, countySeeds_, countyCount_, countyCount_, countySelection_, previousCountySeed_, at);
    // A miss gives countyCount_, and countySteps then reads the entry at that index, so counties_
    // must hold one row beyond the real counties.
    countySelection_ = i;
    if (i < countyCount_) {
        // Selecting the entry runs the list's steps, the county steps among them.
        {
            const QScopedValueRollback filling(fillingList_, true);
            // The flag keeps the row change from running the steps; the direct call below does
            // that once. That call clears the region just painted and paints it again from its
            // seed, so the picture ends up the same.
            control<QListWidget>(QStringLiteral("lstStates"))->setCurrentRow(i);
        }
        countyListClicked(i);
    } else {
        countySteps(i);
    }
    map->update();
}

void frmStatemap::countySteps(int i)
{
    const QString name = q(counties_[static_cast<size_t>(i)].name);
    countyState_ = stateWord_;
    countyChoice_ = i;
    setText(QStringLiteral("txtLocation"), name);
    setText(QStringLiteral("lblCounty"), QStringLiteral("Soils in ") + name + QStringLiteral(" County that Benefit from Drainage"));
    countySoilList_ = underDataRoot(stateWord_ + "\\countysoils\\" + s(name) + ".csv");
    setText(QStringLiteral("optCountySoils"), name + QStringLiteral(" County Soils Normally Drained"));
    countyCaption_ = name + QStringLiteral(" County");
    countyTree();
}

void frmStatemap::changeState()
{
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    QWidget* states = control(QStringLiteral("fraStates"));
    states->raise();
    states->show();
    // The selection is taken from the checked option because after loading it still points to the
    // other location while option 0 is checked. Going back from there repaints the other
    // location's seed with RegionColor, and a following click outside the regions finds no
    // highlighted seed. If no map state's option is checked, the selection stays as it was.
    for (int i = 0; i < sim::kMapStates; ++i)
        if (control<QRadioButton>(indexed(QStringLiteral("OptState"), i))->isChecked()) stateSelection_ = i;
    if (stateSelection_ < sim::kMapStates && !stateSeeds_.empty()) {
        auto* map = control<PictureBox>(QStringLiteral("picStates"));
        fill(map, previousStateSeed_, RegionColor);
        map->update();
    }
}

void frmStatemap::handOver()
{
    if (text(QStringLiteral("txtLocation")).isEmpty()) {
        showMessage(QStringLiteral("Please select a County"), settings::kAppTitle, 0);
        return;
    }
    if (text(QStringLiteral("txtSoil")).isEmpty()) {
        showMessage(QStringLiteral("Please select a Soil Series"), settings::kAppTitle, 0);
        return;
    }
    auto* run = Forms::get<frmDMODRun>();
    const std::string soil = s(selectedSoil_);
    for (size_t r = 1; r < soils_.size(); ++r) {
        if (soils_[r].name == soil) {
            run->setText(indexed(QStringLiteral("txtDMInput"), 2), soils_[r].stem);
            break;
        }
    }
    run->setText(QStringLiteral("txtCounty"), text(QStringLiteral("txtLocation")));
    run->setText(QStringLiteral("txtSoil"), selectedSoil_);
    // A window still open from an earlier hand-over reads the state chosen since.
    run->TakeStateWord();
    run->InitializeSoilWeather();
    run->show();
    hide();
}

void frmStatemap::LoadSoilData()
{
    soils_ = sim::readStateSoilTable(underDataRoot(stateWord_ + "\\" + stateWord_ + "soils.csv"), soilCount_);
}

// Builds the tree of the whole state's soils from soils_, starting a new letter node whenever the
// initial changes. The letter A is added up front, so a table beginning with B has an A without
// soils. Initials are compared with their case, so "a" after "A" asks for a separate letter node.
void frmStatemap::seriesTree()
{
    auto* tree = control<QTreeWidget>(QStringLiteral("tvwSoilSeries"));
    styleTree(tree);
    TreeBuilder build(tree, QStringLiteral("Soil Series"));
    QString letter = QStringLiteral("A");
    build.letter(letter);
    for (size_t i = 1; i < soils_.size(); ++i) {
        const QString name = q(soils_[i].name);
        if (!name.isEmpty() && initial(name) != letter) {
            letter = initial(name);
            build.letter(letter);
        }
        build.soil(q(sim::stateSoilKey(soils_[i].keyPrefix, soils_[i].number)), name);
    }
}

// Builds the tree of the chosen county from its list file. The old tree is cleared before the file
// is read, so a failed read leaves the root and the letter A.
void frmStatemap::countyTree()
{
    auto* tree = control<QTreeWidget>(QStringLiteral("tvwCountySoils"));
    styleTree(tree);
    TreeBuilder build(tree, countyCaption_);
    QString letter = QStringLiteral("A");
    build.letter(letter);
    for (const sim::CountySoil& soil : sim::readCountySoilList(countySoilList_)) {
        // Names get one form of capitals before they are grouped: "ST CLAIR" becomes "St clair"
        // and goes under S. The node's text later becomes selectedSoil_, so this form is also the
        // one handOver looks for among the state's soils.
        const QString name = capitalised(q(soil.name));
        // An empty name has no initial of its own: it goes under the current letter.
        if (!name.isEmpty() && initial(name) != letter) {
            letter = initial(name);
            build.letter(letter);
        }
        build.soil(q(sim::countySoilKey(soil.number)), name);
    }
}

void frmStatemap::nodeClicked(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // The steps work on the tree's selected node.
    const auto selected = tree->selectedItems();
    if (!selected.isEmpty()) node = selected.first();
    // A node with soils or letters below it is a heading, and clicking it leaves the chosen soil
    // as it was.
    if (!node || node->childCount() > 0) return;
    const QString key = node->data(0, kKeyRole).toString();
    setText(QStringLiteral("txtSoil"), sim::soilFieldText(s(node->text(0)), s(key)));
    // Set before CountiesFound, which takes the location file's name and the caption from it.
    selectedSoil_ = node->text(0);
    CountiesFound();
}

void frmStatemap::CountiesFound()
{
    auto* map = control<PictureBox>(QStringLiteral("picSoil"));
    loadPicture(map, underDataRoot(stateWord_ + "\\" + stateWord_ + "seriesloc0.bmp"), kSoilMap);
    map->setFillColor(kSoilPaint);
    const std::string name = sim::soilLocationName(s(selectedSoil_), stateWord_);
    const auto located = sim::readSoilLocationList(underDataRoot(stateWord_ + "\\Soil Locations\\" + name + ".sls"), countyCount_);
    for (short k : located) {
        if (k < 0 || k >= static_cast<int>(counties_.size()))
            throw Failure("the soil location list of " + name + " names county " + std::to_string(k) +
                          ", which the county table does not hold");
        fill(map, counties_[static_cast<size_t>(k)].soil, kSoilPaint);
    }
    map->update();
    setText(QStringLiteral("lblSoil"), QStringLiteral("Distribution of ") + selectedSoil_ + QStringLiteral(" in ") +
                                           q(stateWord_));
}

void frmStatemap::showTree(bool alphabetic)
{
    control(QStringLiteral("tvwSoilSeries"))->setVisible(alphabetic);
    control(QStringLiteral("tvwCountySoils"))->setVisible(!alphabetic);
}

bool frmStatemap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the watched box, and so already in the bitmap's pixels.
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        if (watched == findChild<QObject*>(QStringLiteral("picStates"))) {
            guarded(QStringLiteral("Choosing a state"), [&] { stateMapClicked(at); });
            // The press ends here and does not reach the picture box, whether or not the click
            // chose something.
            return true;
        }
        for (int k = 0; k < kCountyMaps; ++k) {
            if (watched == countyMap(k)) {
                guarded(QStringLiteral("Choosing a county"), [&] { countyMapClicked(k, at); });
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // The focus event is passed on below, so the option still handles it in the usual way.
        if (watched->objectName() == QStringLiteral("optAlphabetic")) showTree(true);
        else if (watched->objectName() == QStringLiteral("optCountySoils")) showTree(false);
    }
    return Form::eventFilter(watched, event);
}

} // namespace bio
