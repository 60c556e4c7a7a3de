#include "soilclimate.h"

#include "failure.h"
#include "numtext.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace bio::sim {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

std::string readBytes(const std::filesystem::path& path, const std::string& what)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(what + " " + quoted(path) + " cannot be opened");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw Failure(what + " " + quoted(path) + " cannot be read");
    return s.str();
}

// Whole lines, each ended by CR LF, LF or CR; a last line end adds no empty line.
std::vector<std::string> readLines(const std::filesystem::path& path, const std::string& what)
{
    ItemReader r = ItemReader::open(path, what);
    std::vector<std::string> lines;
    while (!r.atEnd()) lines.push_back(r.line());
    return lines;
}

// A value's text right-aligned in `places`; a longer text is written whole.
std::string rightAligned(const std::string& s, size_t places)
{
    return s.size() >= places ? s : std::string(places - s.size(), ' ') + s;
}

// "     .000": three decimals, no zero before the point.
std::string threeDecimals(double v)
{
    std::string s = fixed(v, 3);
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

// A sign, then a digit or a point and a digit.
bool startsWithNumber(const std::string& item)
{
    size_t i = item.empty() || (item[0] != '+' && item[0] != '-') ? 0 : 1;
    auto digit = [&](size_t k) { return k < item.size() && item[k] >= '0' && item[k] <= '9'; };
    return digit(i) || (i < item.size() && item[i] == '.' && digit(i + 1));
}

// Characters 8 to 11 of a record line read as a number.
double yearOf(const std::string& line) { return line.size() > 7 ? readNumber(line.substr(7, 4)) : 0; }

} // namespace

ItemReader ItemReader::open(const std::filesystem::path& path, const std::string& what)
{
    return ItemReader(readBytes(path, what), what + " " + quoted(path));
}

ItemReader::ItemReader(std::string text, std::string what) : text_(std::move(text)), what_(std::move(what)) {}

void ItemReader::skipBlanks()
{
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

void ItemReader::endItem()
{
    skipBlanks();
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
        ++pos_;
    } else if (text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
        ++pos_;
    }
}

void ItemReader::missing(const char* kind) const { throw Failure(what_ + " ends before its " + kind + " items"); }

double ItemReader::number()
{
    // Line ends before an item are passed over, as blanks are.
    while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
    if (atEnd()) missing("last");
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isBlank(text_[pos_]) && !isLineEnd(text_[pos_])) ++pos_;
    const std::string item = text_.substr(start, pos_ - start);
    endItem();
    // An item that is not a number stops the reading: the value would be taken for 0 unseen.
    if (!startsWithNumber(item))
        throw Failure(what_ + " holds \"" + item + "\" where a number belongs");
    return readNumber(item);
}

std::string ItemReader::text()
{
    while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
    if (atEnd()) missing("last");
    std::string item;
    if (text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        const size_t end = close == std::string::npos ? text_.size() : close;
        item = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = close == std::string::npos ? end : close + 1;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    } else {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
        item = text_.substr(start, pos_ - start);
        while (!item.empty() && isBlank(item.back())) item.pop_back();
    }
    endItem();
    return item;
}

std::string ItemReader::line()
{
    if (atEnd()) missing("line");
    const size_t start = pos_;
    while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
    std::string l = text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return l;
}

SoilLayers readSoilLayers(const std::filesystem::path& path)
{
    ItemReader r = ItemReader::open(path, "the soil layer file");
    SoilLayers s;
    s.impLayerDepth = r.number();
    const short n = checkedInt16(r.number(), "the soil layer file's layer count is beyond 16 bits");
    if (n > kMaxSoilLayers)
        throw Failure("the soil layer file " + quoted(path) + " names " + std::to_string(n) +
                      " layers, more than the five a soil can hold");
    s.count = n < 0 ? 0 : n;
    for (int k = 0; k < s.count; ++k) {
        s.layers[static_cast<size_t>(k)].first = r.number();
        s.layers[static_cast<size_t>(k)].second = r.number();
    }
    for (auto& [temperature, value] : s.freezing) {
        temperature = r.number();
        value = r.number();
    }
    s.wiltpoint = r.number();
    s.bulkdensity = r.number();
    return s;
}

std::string soilsLine1(double impLayerDepth, double radius)
{
    return "    " + bare(impLayerDepth) + "       " + bare(radius);
}

std::string soilsLine2(const SoilLayers& soil)
{
    std::string line;
    for (int k = 0; k < kMaxSoilLayers; ++k) {
        if (k < soil.count) {
            const auto& [depth, conductivity] = soil.layers[static_cast<size_t>(k)];
            line += " " + rightAligned(bare(depth), 3) + "." + rightAligned(bare(conductivity), 5);
        } else {
            line += "    .     ";
        }
    }
    return line;
}

std::array<std::string, kFreezingPoints> freezingLines(const SoilLayers& soil)
{
    std::array<std::string, kFreezingPoints> lines;
    for (int k = 0; k < kFreezingPoints; ++k) {
        const char* lead = k == 0 ? "   " : k == kFreezingPoints - 1 ? " " : "  ";
        const auto& [temperature, value] = soil.freezing[static_cast<size_t>(k)];
        lines[static_cast<size_t>(k)] = lead + fixed(temperature, 1) + "     " + threeDecimals(value);
    }
    return lines;
}

ClimateIndex readClimateIndex(const std::filesystem::path& path)
{
    ItemReader r = ItemReader::open(path, "the climate index file");
    ClimateIndex c;
    r.text(); // station number and county name: not used
    r.text();
    c.rainfallFile = r.line();
    c.temperatureFile = r.line();
    c.value1 = r.number();
    c.value2 = r.number();
    c.petLine = r.line();
    return c;
}

RecordYears rainfallYears(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = readLines(path, "the rainfall file");
    if (lines.empty()) throw Failure("the rainfall file " + quoted(path) + " is empty");
    RecordYears y;
    y.station = lines.front().substr(0, 6);
    y.first = yearOf(lines.front());
    y.last = yearOf(lines.back());
    return y;
}

RecordYears temperatureYears(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = readLines(path, "the temperature file");
    if (lines.empty()) throw Failure("the temperature file " + quoted(path) + " is empty");
    RecordYears y;
    y.station = lines.front().substr(0, 6);
    y.first = yearOf(lines.front());
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find(y.station) != std::string::npos) y.last = yearOf(lines[i]);
    return y;
}

OverlapYears overlapYears(double rainFirst, double rainLast, double tempFirst, double tempLast)
{
    const std::string reason = "a record year is beyond 16 bits";
    OverlapYears o;
    o.first = checkedInt16(rainFirst, reason);
    if (tempFirst > o.first) o.first = checkedInt16(tempFirst, reason);
    o.last = checkedInt16(rainLast, reason);
    if (tempLast < o.last) o.last = checkedInt16(tempLast, reason);
    return o;
}

std::string climateLine(short first, short last, double value1, double value2)
{
    std::string line = plain(first) + "  1" + plain(last) + " 12 " + bare(value1) + "  " + bare(value2) + " 0";
    return line.substr(1);
}

} // namespace bio::sim
