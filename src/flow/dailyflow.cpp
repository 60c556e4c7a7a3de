#include "dailyflow.h"

#include "failure.h"
#include "numtext.h"
#include "plainfile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

namespace bio {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string str(std::int64_t v) { return std::to_string(v); }

// Past a line end at p (CR LF, LF or a lone CR).
size_t skipLineEnd(std::string_view s, size_t p)
{
    if (s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n') return p + 2;
    return p + 1;
}

// A number item as the file reader takes it: a sign, digits with at most one period, an
// exponent (E or D) with digits. Returns false for anything else.
bool parseNumberItem(std::string_view item, double& value)
{
    size_t i = 0, n = item.size();
    if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(item[i])) { ++i; ++digits; }
    if (i < n && item[i] == '.') {
        ++i;
        while (i < n && isDigit(item[i])) { ++i; ++digits; }
    }
    // Digits on both sides of the period count together, so "5." and ".5" pass while "-" and "."
    // fail. Past this point the item is known not to be empty, which makes the item[0] tests below
    // valid.
    if (digits == 0) return false;
    bool plainExponent = true;
    if (i < n && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
        plainExponent = item[i] == 'E' || item[i] == 'e';
        ++i;
        if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && isDigit(item[i])) { ++i; ++expDigits; }
        if (expDigits == 0) return false;
    }
    // Characters left over, as in "1.5x" or "1.2.3", make the whole item invalid rather than
    // cutting it short.
    if (i != n) return false;
    // from_chars takes neither a leading '+' nor a 'D' exponent; those rare forms go by a copy.
    if (item[0] != '+' && plainExponent) {
        auto r = std::from_chars(item.data(), item.data() + n, value);
        if (r.ec == std::errc()) return true;
    }
    // Beyond the double range (from_chars leaves the value unset) or one of the rare forms.
    std::string copy(item.substr(item[0] == '+' ? 1 : 0));
    for (char& c : copy)
        if (c == 'D' || c == 'd') c = 'E';
    // strtod knows only the E exponent, hence the replacement. For 1E400 it returns infinity,
    // which fromText turns away with its float range test.
    value = std::strtod(copy.c_str(), nullptr);
    return true;
}

} // namespace

std::int64_t countItems(std::string_view s)
{
    if (s.empty()) return 0;
    // Without commas and quotes every item is a line: count the line ends, and a last line
    // that has none.
    if (s.find(',') == std::string_view::npos && s.find('"') == std::string_view::npos) {
        // With CR LF only the LF is counted, so "a", CR LF, "b" has one line end plus an unended
        // last line, which makes 2.
        size_t size = s.size();
        auto ends = static_cast<std::int64_t>(std::count(s.begin(), s.end(), '\n'));
        for (size_t cr = s.find('\r'); cr != std::string_view::npos; cr = s.find('\r', cr + 1))
            if (cr + 1 == size || s[cr + 1] != '\n') ++ends; // a lone CR ends a line too
        return ends + (isLineEnd(s[size - 1]) ? 0 : 1);
    }
    std::int64_t n = 0;
    size_t p = 0, size = s.size();
    while (p < size) {
        while (p < size && isBlank(s[p])) ++p;
        // Jumping to the closing quote keeps commas and line ends inside the quotes from ending
        // the item. Without a closing quote the item runs to the end of the text.
        if (p < size && s[p] == '"') {
            size_t close = s.find('"', p + 1);
            p = close == std::string_view::npos ? size : close + 1;
        }
        while (p < size && s[p] != ',' && !isLineEnd(s[p])) ++p;
        // One delimiter is consumed for each item, so two commas in a row enclose an empty item
        // that still counts. A comma as the last character adds no further item.
        if (p < size) p = s[p] == ',' ? p + 1 : skipLineEnd(s, p);
        ++n;
    }
    return n;
}

DailyFlowFile DailyFlowFile::fromText(std::string_view s)
{
    DailyFlowFile f;
    // A byte-order mark is invisible in an editor: a UTF-8 one is skipped, and a UTF-16 file is
    // named as such rather than failing on its first number.
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    // No record is stored here, so the reason set below is thrown as soon as a caller requires
    // record 1.
    if (s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF")) {
        f.lineCount_ = countItems(s);
        f.stopReason_ = "the file is UTF-16 text (it starts with a byte-order mark), not plain text";
        return f;
    }
    // Without commas and quotes every item is a line, and the parse below counts them.
    bool linesOnly = s.find(',') == std::string_view::npos && s.find('"') == std::string_view::npos;
    // This count must not come from the record parse: a comma ends a counted item but not a line,
    // and the parser also ends items at blanks, which the count does not.
    if (!linesOnly) f.lineCount_ = countItems(s);
    // Records: eight number items each, whatever the line ends; blanks and line ends before an
    // item are skipped, an item ends at a comma, a blank or a line end.
    std::int64_t line = 1;
    size_t p = 0, size = s.size();
    // One record per 40 bytes is only a guess at the size; shorter records just make the vectors
    // grow.
    f.dates_.reserve(s.size() / 40);
    f.flows_.reserve(s.size() / 40);
    // The loop ends only through the returns inside it, and each of them has set both the stop
    // reason and the line count.
    for (;;) {
        float values[8];
        for (int k = 0; k < 8; ++k) {
            // Line ends are skipped like blanks, so a record is any eight numbers in a row, not a
            // line. A line with seven numbers borrows the first number of the next line and shifts
            // all records after it.
            while (p < size && (isBlank(s[p]) || isLineEnd(s[p]))) {
                if (isLineEnd(s[p])) { p = skipLineEnd(s, p); ++line; }
                else ++p;
            }
            if (p >= size) {
                // At the end of the text, line - 1 is the number of line ends passed. Two lines
                // without a final line end leave line at 2, which gives 1 + 1 = 2.
                if (linesOnly) f.lineCount_ = size == 0 ? 0 : line - 1 + (isLineEnd(s[size - 1]) ? 0 : 1);
                std::int64_t record = f.records() + 1;
                // Reaching the end between records is the normal finish, yet a reason is stored
                // all the same, because a caller may still require more records than the file
                // holds.
                f.stopReason_ = k == 0 && record > 1
                    ? "the file ends after " + str(record - 1) + " records, before record " + str(record) +
                          " (an empty line or a line with fewer than eight numbers shortens it)"
                    : k == 0 ? "the file holds no record"
                             : "the file ends within record " + str(record) + ", which has only " +
                                   std::to_string(k) + " of its eight numbers";
                return f;
            }
            size_t start = p;
            double v = 0;
            bool parsed = false;
            // The common form goes straight through from_chars; anything else by the full rule.
            if (isDigit(s[p]) || s[p] == '.' ||
                (s[p] == '-' && p + 1 < size && (isDigit(s[p + 1]) || s[p + 1] == '.'))) {
                // The test above keeps out words such as "inf" and "nan", which from_chars would
                // accept. The number must also stop at a delimiter: "1D5" stops at the D and goes
                // on to parseNumberItem.
                auto r = std::from_chars(s.data() + p, s.data() + size, v);
                size_t q = static_cast<size_t>(r.ptr - s.data());
                if (r.ec == std::errc() && (q == size || s[q] == ',' || isBlank(s[q]) || isLineEnd(s[q]))) {
                    p = q;
                    parsed = true;
                }
            }
            // p still stands at the item's start when the quick path failed, so this finds the
            // item's end for the full rule and for the message.
            if (!parsed)
                while (p < size && s[p] != ',' && !isBlank(s[p]) && !isLineEnd(s[p])) ++p;
            std::string_view item = s.substr(start, p - start);
            if (!parsed && !parseNumberItem(item, v)) {
                // The parse stops before the end of the text, so its own line counter is
                // incomplete and the lines are counted afresh.
                if (linesOnly) f.lineCount_ = countItems(s);
                f.stopReason_ = item.empty()
                    ? "line " + str(line) + " holds an empty item where a number is expected"
                    : "line " + str(line) + " holds \"" + shownText(item) + "\" where a number is expected";
                return f;
            }
            // The negated comparison catches infinity as well as finite values beyond the float
            // range, before the conversion to single precision.
            if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
                if (linesOnly) f.lineCount_ = countItems(s);
                f.stopReason_ = "line " + str(line) + " holds " + shownText(item) +
                                ", a number too large to be read";
                return f;
            }
            values[k] = toSingle(v);
            // The item's delimiter: blanks, then at most one comma or one line end.
            while (p < size && isBlank(s[p])) ++p;
            // Only one comma is taken. In "1,,2" the second one stays at p, where the next item is
            // then found empty and reported. A line end after a comma is skipped before the next
            // item.
            if (p < size && s[p] == ',') ++p;
            else if (p < size && isLineEnd(s[p])) { p = skipLineEnd(s, p); ++line; }
        }
        // Both vectors grow only after all eight numbers were read, so they keep the same length
        // and a partial record leaves no trace.
        f.dates_.push_back(values[0]);
        // The division runs in double precision and is rounded once: 5.08 is stored as 2.
        f.flows_.push_back(toSingle(static_cast<double>(values[4]) / 2.54));
    }
}

DailyFlowFile DailyFlowFile::read(const std::string& path)
{
    return fromText(readPlainFile(path, {"the file", "a daily flow file", kRecordFileBytes}));
}

void DailyFlowFile::requireRecords(std::int64_t k) const
{
    // The stored reason concerns the first unreadable record, so it holds for every k beyond it. A
    // k of 0 or less passes.
    if (k > records()) throw Failure(stopReason_);
}

std::int32_t CountLines(const DailyFlowFile& file, CountWidth width)
{
    std::int64_t n = file.lineCount();
    // The limit itself still fits: in 16 bits 32767 lines pass and 32768 throw.
    std::int64_t limit = width == CountWidth::Bits16 ? 32767 : std::numeric_limits<std::int32_t>::max();
    if (n > limit)
        throw Failure("the file has " + str(n) + " lines, more than the " + str(limit) +
                      " that the line count can hold");
    return static_cast<std::int32_t>(n);
}

std::int32_t CountLines(const std::string& path, CountWidth width)
{
    return CountLines(DailyFlowFile::read(path), width);
}

void shelsort(std::vector<float>& V, std::int64_t N)
{
    // The halving comes first in the loop, so for N = 10 g starts at 15 and the gaps are 7, 3 and
    // 1; the next halving gives 0 and ends the sort.
    float g = toSingle(1.5 * static_cast<double>(N));
    for (;;) {
        g = toSingle(std::floor(static_cast<double>(g) / 2));
        auto gap = static_cast<std::int64_t>(g);
        if (gap == 0) return;
        for (std::int64_t i = 1; i <= N - gap; ++i) {
            std::int64_t j = i;
            // Moves a larger value towards the front in steps of gap until its neighbour is at
            // least as large. Stopping at j <= 0 keeps position 0 untouched.
            do {
                std::int64_t k = j + gap;
                if (V[static_cast<size_t>(j)] >= V[static_cast<size_t>(k)]) break;
                std::swap(V[static_cast<size_t>(j)], V[static_cast<size_t>(k)]);
                j -= gap;
            } while (j > 0);
        }
    }
}

void sortLargestFirst(std::vector<float>& V, std::int64_t N)
{
    // Must come before first is formed, since V may be empty when there is nothing to sort.
    if (N < 2) return;
    auto first = V.begin() + 1;
    if (N < 512) {
        std::sort(first, first + N, std::greater<float>());
        return;
    }
    // Radix sort on keys whose ascending order is the floats' descending order: long flow
    // records sort in a few linear passes.
    auto n = static_cast<size_t>(N);
    std::vector<std::uint32_t> a(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        auto u = std::bit_cast<std::uint32_t>(first[static_cast<std::ptrdiff_t>(i)]);
        // The inner choice makes unsigned order follow float order, and the outer inversion
        // reverses it. 1.0 (3F800000) becomes 407FFFFF and 2.0 (40000000) becomes 3FFFFFFF, so 2.0
        // comes first. Negative values keep their own bits and land behind all others.
        a[i] = ~((u & 0x80000000u) ? ~u : (u | 0x80000000u));
    }
    // Three passes take 11, 11 and the last 10 bits, lowest first. Each pass must keep the order
    // of equal digits, or it would undo the passes before it.
    for (int shift = 0; shift < 32; shift += 11) {
        std::array<size_t, 2049> count{};
        // Counting one slot higher makes the running sum below give the first output position of
        // each digit, hence 2049 slots for 2048 digits.
        for (size_t i = 0; i < n; ++i) ++count[((a[i] >> shift) & 0x7FFu) + 1];
        for (size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
        for (size_t i = 0; i < n; ++i) b[count[(a[i] >> shift) & 0x7FFu]++] = a[i];
        a.swap(b);
    }
    for (size_t i = 0; i < n; ++i) {
        // Undoes the key: after the inversion a set top bit marks a value without a sign, whose
        // added bit is cleared; otherwise all bits are flipped back.
        std::uint32_t k = ~a[i];
        first[static_cast<std::ptrdiff_t>(i)] =
            std::bit_cast<float>((k & 0x80000000u) ? (k & 0x7FFFFFFFu) : ~k);
    }
}

namespace {

// 1900 therefore has 366 days here, unlike in the Gregorian calendar. The cast is used only where
// the year fits the integer; larger values go through fmod.
bool leapYear(double y)
{
    // Every fourth year, with no century rule; the year's sign follows Mod's remainder.
    if (std::fabs(y) < 1e15) return static_cast<std::int64_t>(y) % 4 == 0;
    return std::fmod(y, 4.0) == 0;
}

} // namespace

int dayIndex(float date)
{
    // For 1985.5 this gives 0.5 x 365 = 182.5, which rounds to 182; for 1984.5 it gives 183. A
    // float near 1985 has steps of about 0.00012 year, or 0.045 day, so rounding rather than
    // cutting off recovers the day.
    double y = std::floor(static_cast<double>(date));
    int days = leapYear(y) ? 366 : 365;
    float d = toSingle((static_cast<double>(date) - y) * days);
    return static_cast<int>(std::nearbyint(d)); // the default rounding: ties to even
}

short FindMonth(float ddate, const MonthStartTable& table)
{
    // The leap day moves every month start from March on by one, so day 60 is still February in a
    // leap year but March in a common one.
    bool leap = leapYear(std::floor(static_cast<double>(ddate)));
    int d = dayIndex(ddate);
    auto start = [&](int i) { return table[static_cast<size_t>(i)] + (leap && i >= 2 ? 1 : 0); };
    // A month runs from just above its own start up to and including the next start. Day 0, a date
    // that is a whole year, falls in January; day 182 of 1985 lies above 181 and up to 212, so it
    // is July.
    if (d <= start(1)) return 1;
    if (d > start(11)) return 12;
    for (int i = 2; i <= 11; ++i)
        if (start(i - 1) < d && d <= start(i)) return static_cast<short>(i);
    return 12; // not reached with an ascending table
}

float probabilityOf(double percent)
{
    return checkedSingle(percent / 100, "the exceedance probability is too large to hold");
}

std::int64_t designRank(std::int64_t m, float p)
{
    double P = static_cast<double>(p) * static_cast<double>(m);
    double q = std::floor(P);
    // The comparison in single precision absorbs the error of p. With 5 % of 100 flows the product
    // is 5.00000007, which rounds to 5 and gives rank 5 instead of 6; 28.5 gives 29.
    double rank = static_cast<double>(toSingle(P)) == q ? q : q + 1;
    // Ranks 0 and m + 1 are allowed because the lists hold a 0 on either side of their values. The
    // negated form also refuses a product that is not a number.
    if (!(rank >= 0 && rank <= static_cast<double>(m) + 1)) {
        char pct[32];
        std::snprintf(pct, sizeof pct, "%.7g", static_cast<double>(p) * 100);
        throw Failure("the exceedance probability " + std::string(pct) +
                      " % lies outside the list of " + str(m) + " flows");
    }
    return static_cast<std::int64_t>(rank);
}

float designValue(const std::vector<float>& V, std::int64_t m, float p)
{
    auto rank = static_cast<size_t>(designRank(m, p));
    // A list kept from another file may be shorter than its count says.
    if (rank >= V.size()) throw Failure("the list of flows holds no value at rank " + std::to_string(rank));
    return V[rank];
}

float cubicFeetPerSecond(double acres, double inchesPerDay)
{
    // 43560 is the square feet in an acre, 12 turns inches into feet and the rest turns a day into
    // seconds: 1 inch per day over 1 acre is about 0.042.
    return checkedSingle(acres * 43560 * inchesPerDay / 12 / 24 / 60 / 60,
                         "the flow in cubic feet per second is too large");
}

std::string roundedFlowText(double v, int decimals) { return plain(roundUpHalf(v, decimals)); }

FlowDayStatistics flowDayStatistics(const DailyFlowFile& file, std::int64_t n, CountWidth flowDayCount,
                                    SumPrecision sums)
{
    FlowDayStatistics s;
    std::int64_t limit = flowDayCount == CountWidth::Bits16 ? 32767 : std::numeric_limits<std::int32_t>::max();
    const bool single = sums == SumPrecision::Single;
    s.sorted.assign(1, 0.0f);
    std::int64_t count = 0;
    double total = 0;
    for (std::int64_t i = 1; i <= n - 1; ++i) {
        // Checked record by record, not up front, so that an overflow at an earlier record is
        // reported before the reading failure.
        if (i > file.records()) file.requireRecords(i);
        float q = file.flow(i);
        // Days with zero or negative flow take no part in the sums, the count or the list;
        // designFlowList adds them back by the same test.
        if (!(q > 0)) continue;
        size_t k = static_cast<size_t>(dayIndex(file.date(i)));
        double& day = s.daySums[k];
        day += q;
        total += q;
        // day refers to the slot in daySums, so rounding it here changes the stored sum. Rounding
        // after every addition can give a slightly different result from rounding once at the end.
        if (single) {
            // Each sum stored as a float; one beyond the float range overflows.
            day = toSingle(day);
            total = toSingle(total);
            if (std::isinf(total) || std::isinf(day)) throw Failure("the total flow is too large");
        }
        if (++count > limit)
            throw Failure("the file has more than " + str(limit) + " flow days, more than the count can hold");
        s.sorted.push_back(q);
    }
    s.total = total;
    s.flowDays = static_cast<std::int32_t>(count);
    // Every counted flow is above 0, so a total of 0 means there were none; the shares below would
    // otherwise divide by it.
    if (s.total == 0)
        throw Failure(n <= 0   ? "the file holds no record, so the day-of-year flow shares cannot be computed"
                      : n == 1 ? "the file has only one line and the last line takes no part, so the day-of-year "
                                 "flow shares cannot be computed"
                               : "the file has no day with flow, so the day-of-year flow shares cannot be computed");
    for (size_t k = 1; k <= 366; ++k) s.shares[k] = toSingle(s.daySums[k] / s.total);
    // This closing 0 is position flowDays + 1, the highest rank designRank allows. The sort covers
    // only positions 1 to count and leaves it in place.
    s.sorted.push_back(0.0f);
    sortLargestFirst(s.sorted, count);
    return s;
}

std::vector<float> designFlowList(const DailyFlowFile& file, std::int64_t n, const FlowDayStatistics* stats)
{
    std::int64_t m = std::max<std::int64_t>(n - 1, 0);
    // All records are required before the list is built, so the loops below can read flow(i)
    // unchecked.
    file.requireRecords(m);
    std::vector<float> V;
    V.reserve(static_cast<size_t>(m + 3));
    V.push_back(0.0f);
    // Every flow day is above 0 and every other day is not, so joining two sorted parts gives a
    // fully sorted list. Statistics from another file or another n would break both the order and
    // the length.
    if (stats) {
        // The flow days, already sorted, come first; the other days follow, sorted among themselves.
        V.insert(V.end(), stats->sorted.begin() + 1, stats->sorted.begin() + 1 + stats->flowDays);
        size_t rest = V.size();
        for (std::int64_t i = 1; i <= m; ++i)
            if (!(file.flow(i) > 0)) V.push_back(file.flow(i));
        std::sort(V.begin() + static_cast<std::ptrdiff_t>(rest), V.end(), std::greater<float>());
    } else {
        for (std::int64_t i = 1; i <= m; ++i) V.push_back(file.flow(i));
        sortLargestFirst(V, m);
    }
    // Positions n and n + 1 are filled with 0, so a rank just past the last flow still finds a
    // value.
    V.resize(static_cast<size_t>(std::max<std::int64_t>(n, 0) + 2), 0.0f);
    return V;
}

float probabilityOfFlow(const std::vector<float>& V, std::int64_t n, float x)
{
    // On a list from designFlowList, an x of 0 or more is met at position n at the latest, which
    // gives 100 %. For n = 366 a first match at 37 gives 101.09, rounded to 101, so 10.1 %.
    for (std::int64_t i = 1; i < static_cast<std::int64_t>(V.size()); ++i) {
        if (V[static_cast<size_t>(i)] <= x)
            return toSingle(std::floor(static_cast<double>(i) / static_cast<double>(n) * 1000 + 0.5) / 10);
    }
    throw Failure("the flow " + plainSingle(x) + " lies below every daily flow of the file");
}

void MonthlyFlows(const DailyFlowFile& file, std::int64_t Ik, const MonthlyFlowsCopy& copy,
                  const MonthStartTable& table)
{
    std::int64_t limit = copy.monthCount == CountWidth::Bits16 ? 32767 : std::numeric_limits<std::int32_t>::max();
    // One pass gives every month's list; each month then fails where its own pass would.
    std::int64_t used = std::max<std::int64_t>(std::min(Ik - 1, file.records()), 0);
    // Indexed by month number, with slot 0 left empty.
    std::array<std::vector<float>, 13> lists;
    std::array<std::int64_t, 13> overflowAt{}; // record at which the month's count overflows
    for (std::int64_t i = 1; i <= used; ++i) {
        int month = FindMonth(file.date(i), table);
        auto& list = lists[static_cast<size_t>(month)];
        // A full list does not throw here, since the months before it must still be written. The
        // first record that did not fit is noted; records count from 1, so 0 means no overflow.
        if (static_cast<std::int64_t>(list.size()) == limit) {
            if (overflowAt[static_cast<size_t>(month)] == 0) overflowAt[static_cast<size_t>(month)] = i;
            continue;
        }
        list.push_back(file.flow(i));
    }
    bool shortFile = Ik - 1 > file.records();
    for (int month = 1; month <= 12; ++month) {
        std::int64_t over = overflowAt[static_cast<size_t>(month)];
        // A month's count overflows at a record that was read, so before any reading failure.
        if (over != 0)
            throw Failure("month " + std::to_string(month) + " has more than " + str(limit) +
                          " records, more than the count can hold");
        // Tested only in month 1 because it throws whenever the file is short, so no later month
        // is reached and nothing has been written.
        if (month == 1 && shortFile) file.requireRecords(Ik - 1);
        auto& list = lists[static_cast<size_t>(month)];
        auto c = static_cast<std::int64_t>(list.size());
        // The callback is asked again in each round, after the previous month was written, so a
        // change made by that write takes effect.
        float p = probabilityOf(copy.probabilityPercent());
        std::int64_t rank = designRank(c, p);
        float value = 0;
        // Rank 0, which an empty month gives, and rank c + 1 leave the value at 0.
        if (rank >= 1 && rank <= c) {
            auto nth = list.begin() + (rank - 1);
            // Only one rank is needed, so a partial ordering replaces the full sort: 310 records
            // at 95 % give 294.5, so the 295th largest flow is taken.
            std::nth_element(list.begin(), nth, list.end(), std::greater<float>());
            value = *nth;
        }
        if (value < 0) value = 0;
        float shown = copy.contributingArea ? cubicFeetPerSecond(copy.contributingArea(), value) : value;
        copy.write(month, roundedFlowText(shown, 3));
        // extraArea must be set together with writeExtra, since calling an empty std::function
        // throws.
        if (copy.writeExtra)
            copy.writeExtra(month, roundedFlowText(cubicFeetPerSecond(copy.extraArea(), value), 3));
    }
}

std::vector<EdfRow> edfRows(const DailyFlowFile& file, const EdfCopy& copy)
{
    std::int64_t n = CountLines(file, copy.lineCount);
    std::int64_t m = copy.lastLineIncluded ? n : n - 1;
    if (m < 0) m = 0;
    file.requireRecords(m);
    std::vector<float> V;
    V.reserve(static_cast<size_t>(m + 2));
    V.push_back(0.0f);
    for (std::int64_t i = 1; i <= m; ++i) V.push_back(file.flow(i));
    sortLargestFirst(V, m);
    // The step is 1 up to 31999 lines, 2 from 32000 and 3 from 64000, which keeps the plot to at
    // most 16000 rows.
    std::int64_t c = copy.rowStep ? n / 32000 + 1 : 1;
    // Rows stop just past the middle of the list, so the plot shows the larger half of the flows.
    std::int64_t last = n / 2 + 1;
    // The exceedance window's list keeps the zero after its last value; the model-run window's
    // list ends at its last flow.
    std::int64_t highest = copy.lastLineIncluded ? m + 1 : m;
    // Guards the indexing below. Without the last line, a file of 2 lines gives last = 2 against
    // highest = 1 and is refused; 3 lines are the fewest that pass.
    if (last > highest)
        throw Failure("the file has " + str(n) + " lines, too few flows to draw the EDF plot");
    V.push_back(0.0f);
    std::vector<EdfRow> rows;
    rows.reserve(static_cast<size_t>((n / 2) / c + 1));
    // The percentage equals 100 x g / (n + 0.5). For 365 lines it runs from 0.27 at g = 1 to 50.07
    // at g = 183.
    for (std::int64_t g = 1; g <= last; g += c)
        rows.push_back({V[static_cast<size_t>(g)],
                        toSingle(static_cast<double>(g) * 200 / (2 * static_cast<double>(n) + 1))});
    return rows;
}

} // namespace bio
