/*
 * Turns weather records into fixed-column text and reads such text back, so the writing and the
 * reading half must agree on one layout. Both formatters build a line's first 15 characters with
 * lineHead and add right-aligned values. Both parsers go through parseRecord, which runs readHead
 * on each line and passes the result to a lambda that checks the number and range of the values.
 * The day number of the line before is carried from line to line, so lines have to be read in file
 * order. The first bad line ends the parse with an exception, and no partial record is returned.
 */
#include "recordfiles.h"

#include "calendar.h"
#include "inputerror.h"
#include "textio.h"

#include <stdexcept>

namespace drainage {

namespace {

std::string lineHead(const std::string& id, int y, int m, int d)
{
    if (id.size() > 6) throw std::invalid_argument("station id longer than 6 characters: " + id);
    // Four year digits and a valid month and day keep the head at 15 characters; the digit
    // arithmetic below also relies on month and day being under 100.
    if (y < 1000 || y > 9999 || !validDate(y, m, d))
        throw std::invalid_argument("not a calendar date of a four-digit year: " + std::to_string(y) + "-" +
                                    std::to_string(m) + "-" + std::to_string(d));
    std::string s = id + std::string(6 - id.size(), ' ') + ' ' + std::to_string(y);
    // Month 7 gives '0' + 0 and '0' + 7, so "07"; month 12 gives "12".
    s += char('0' + m / 10);
    s += char('0' + m % 10);
    s += char('0' + d / 10);
    s += char('0' + d % 10);
    return s;
}

// Undoes the padding of lineHead; an id of blanks alone becomes an empty string.
std::string rightTrimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string dateText(int y, int m, int d)
{
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

// Reads the date columns of line `no` and the values after them; checks the day follows `prev`.
struct LineHead {
    int y = 0, m = 0, d = 0;
    std::vector<std::string_view> values;
};

void readHead(std::string_view line, int no, const std::string& shown, long& prev, bool first, LineHead& h)
{
    // Must come first: the fixed positions read below, up to column 15, exist only in a line this
    // long.
    if (line.size() < 15) throw InputError(shown, no, "line too short for a station id and a date");
    // The search for a blank refuses a date such as "2004 1 5", whose month and day lack their
    // leading zeros, whatever parseInt accepts.
    if (line[6] != ' ' || !parseInt(line.substr(7, 4), h.y) || !parseInt(line.substr(11, 2), h.m) ||
        !parseInt(line.substr(13, 2), h.d) || line.substr(7, 8).find(' ') != std::string_view::npos)
        throw InputError(shown, no, "no date (year, month, day) in columns 8 to 15");
    if (!validDate(h.y, h.m, h.d))
        throw InputError(shown, no, "not a calendar date: " + dateText(h.y, h.m, h.d));
    const long n = dayNumber(h.y, h.m, h.d);
    // Comparing day numbers covers month ends and leap days without special cases. A repeated day
    // fails as well as a gap, since n then equals prev.
    if (!first && n != prev + 1) {
        const Date p = dateOf(prev);
        throw InputError(shown, no,
                         "day " + dateText(h.y, h.m, h.d) + " does not follow the day before (" +
                             dateText(p.year, p.month, p.day) + ")");
    }
    prev = n;
    // The items are views into the text being parsed, so they are good only while that text lives.
    splitItemsInto(line.substr(15), h.values);
}

// Needs i below h.values.size(); the callers check the count before they ask for a value.
double valueAt(const LineHead& h, size_t i, int no, const std::string& shown, const char* what)
{
    double v = 0;
    if (!parseNumber(h.values[i], v))
        throw InputError(shown, no, std::string(what) + " is not a number: " + quotedItem(h.values[i]));
    return v;
}

} // namespace

std::string formatRainfallRecord(const std::string& stationId, const std::vector<RainDay>& days)
{
    std::string out;
    out.reserve(days.size() * 170);
    for (const RainDay& d : days) {
        out += lineHead(stationId, d.year, d.month, d.day);
        // The reader splits values at blanks, so the padding also separates them: 0.254 takes five
        // of the seven columns and leaves two blanks.
        for (double v : d.hourlyCm) out += rightAligned(fixedText(v, 3), 7);
        out += "\r\n";
    }
    return out;
}

std::string formatTemperatureRecord(const std::string& stationId, const std::vector<TemperatureDay>& days)
{
    std::string out;
    // A line takes 15 + 2 * 7 + 2 = 31 characters while its values fit their columns.
    out.reserve(days.size() * 32);
    for (const TemperatureDay& d : days) {
        out += lineHead(stationId, d.year, d.month, d.day);
        out += rightAligned(fixedText(d.maxC, 1), 7);
        out += rightAligned(fixedText(d.minC, 1), 7);
        out += "\r\n";
    }
    return out;
}

namespace {

// A record file's lines in order, each with its head read (station, date, values); perLine makes
// the day of a line from its head and line number.
template <class Record, class PerLine>
Record parseRecord(std::string_view text, const std::string& shown, const char* kind, PerLine perLine)
{
    const auto lines = splitLines(text);
    // Line number 0 is passed because no line exists to blame.
    if (lines.empty()) throw InputError(shown, 0, std::string("the ") + kind + " record is empty");
    Record r;
    r.days.reserve(lines.size());
    long prev = 0;
    // One head serves all lines, so perLine has to copy what it keeps.
    LineHead h;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int no = static_cast<int>(i) + 1;
        readHead(lines[i], no, shown, prev, i == 0, h);
        if (i == 0) r.stationId = rightTrimmed(lines[i].substr(0, 6));
        r.days.push_back(perLine(h, no));
    }
    return r;
}

} // namespace

RainfallRecord parseRainfallRecord(std::string_view text, const std::string& shown)
{
    return parseRecord<RainfallRecord>(text, shown, "rainfall", [&](const LineHead& h, int no) {
        if (h.values.size() != 24)
            throw InputError(shown, no, "expected 24 hourly rainfall depths, found " + std::to_string(h.values.size()));
        RainDay d{h.y, h.m, h.d, {}};
        for (size_t k = 0; k < 24; ++k) {
            d.hourlyCm[k] = valueAt(h, k, no, shown, "an hourly rainfall depth");
            // Both limits are themselves accepted: 0 and 100 pass.
            if (d.hourlyCm[k] < 0) throw InputError(shown, no, "negative rainfall depth");
            if (d.hourlyCm[k] > 100) throw InputError(shown, no, "hourly rainfall depth above 100 cm");
        }
        return d;
    });
}

TemperatureRecord parseTemperatureRecord(std::string_view text, const std::string& shown)
{
    return parseRecord<TemperatureRecord>(text, shown, "temperature", [&](const LineHead& h, int no) {
        if (h.values.size() != 2)
            throw InputError(shown, no, "expected the maximum and minimum temperature, found " +
                                            std::to_string(h.values.size()) + " values");
        // Braced initializers are evaluated left to right, so when both values are unreadable the
        // maximum is the one reported.
        TemperatureDay d{h.y, h.m, h.d, valueAt(h, 0, no, shown, "the maximum temperature"),
                         valueAt(h, 1, no, shown, "the minimum temperature")};
        for (double t : {d.maxC, d.minC})
            if (t < -90 || t > 60) throw InputError(shown, no, "temperature outside -90 to 60 deg C");
        return d;
    });
}

RainfallRecord readRainfallRecord(const std::filesystem::path& path)
{
    // The file's text lasts until the parse returns; the record holds its own copies, so nothing
    // in it points back to that text.
    return parseRainfallRecord(readWholeFile(path, path.string()), path.string());
}

TemperatureRecord readTemperatureRecord(const std::filesystem::path& path)
{
    return parseTemperatureRecord(readWholeFile(path, path.string()), path.string());
}

} // namespace drainage
