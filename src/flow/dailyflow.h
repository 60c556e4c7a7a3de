#pragma once
// Daily flow files and the flow routines that the exceedance, performance and model-run windows
// share: the line count, the records, the sorted flow lists, the design-value lookup, the month
// of a date, the monthly design flows, the day-of-year flow shares and the EDF rows.
//
// The three windows differ only in a few points (count widths, which file, which probability
// field, the unit of the monthly flows); those are the parameters here.
//
// A file is read into memory once per operation; each routine then works on that copy. Every
// failure is raised at the same point, with the same fields written before, as if each routine
// read the file itself.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bio {

// Width of a count or of list positions: the model-run window counts in 16 bits.
enum class CountWidth { Bits16, Bits32 };

// Days of a common year before each month, January to December.
using MonthStartTable = std::array<int, 12>;
constexpr MonthStartTable kMonthStarts = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A daily flow file as read: its line count and the records that could be read in full.
// Records are numbered from 1; each holds the date (first number) and the flow in inches per
// day (fifth number / 2.54), both in single precision.
class DailyFlowFile {
public:
    // Reads the file at path; throws Failure when it cannot be opened or read, is no plain file
    // or is larger than any daily flow file (plainfile.h).
    static DailyFlowFile read(const std::string& path);
    // The same from the file's bytes (tests, benchmarks).
    static DailyFlowFile fromText(std::string_view bytes);

    // Items to the end of the file, an item ending at a comma or a line end: for a
    // well-formed file, its number of lines.
    std::int64_t lineCount() const { return lineCount_; }
    // Records that could be read in full.
    std::int64_t records() const { return static_cast<std::int64_t>(dates_.size()); }
    // Throws the reading failure when records 1 to k cannot all be read.
    void requireRecords(std::int64_t k) const;

    float date(std::int64_t i) const { return dates_[static_cast<size_t>(i - 1)]; }
    float flow(std::int64_t i) const { return flows_[static_cast<size_t>(i - 1)]; }

private:
    std::int64_t lineCount_ = 0;
    std::vector<float> dates_, flows_;
    std::string stopReason_; // why record records()+1 cannot be read
};

// CountLines: the line count, as the window's count holds it (a 16-bit count overflows above
// 32767 lines). The path form reads the file.
std::int32_t CountLines(const DailyFlowFile& file, CountWidth width);
std::int32_t CountLines(const std::string& path, CountWidth width);

// The items of a text by the line-count rule (leading blanks skipped, an item ends at a comma or
// a line end, a text in double quotes may hold commas).
std::int64_t countItems(std::string_view bytes);

// shelsort: sorts positions 1 to N of V largest first (V holds at least N + 1 positions); other
// positions are not touched.
void shelsort(std::vector<float>& V, std::int64_t N);
// The same order, faster: equal values are indistinguishable, so the result is the same list.
void sortLargestFirst(std::vector<float>& V, std::int64_t N);

// FindMonth: the calendar month 1 to 12 of a date given as a decimal year, by a month-start table.
short FindMonth(float ddate, const MonthStartTable& table = kMonthStarts);
// The day index 0 to 366 of a date: (date - year) x days of that year, ties to even.
int dayIndex(float date);

// The probability p of a field's number in per cent: number / 100 in single precision.
float probabilityOf(double percent);
// Design-value lookup over V (positions 0 to m + 1, largest first from 1): the value at rank
// ceil(p x m), a product that is whole in single precision counting as whole. Throws when the
// rank lies outside 0 to m + 1.
std::int64_t designRank(std::int64_t m, float p);
float designValue(const std::vector<float>& V, std::int64_t m, float p);

// A flow of q inches per day over A acres in cubic feet per second, single precision.
float cubicFeetPerSecond(double acres, double inchesPerDay);
// Int(v x 10^decimals + 0.5) / 10^decimals in the plain display form, as the flow boxes show.
std::string roundedFlowText(double v, int decimals);

// How the flow-day pass adds up the flows: the performance window keeps its sums in single
// precision (each addition rounded to a float, overflowing past the float range); the exceedance
// window adds in double precision.
enum class SumPrecision { Single, Double };

// The flow-day pass over records 1 to n - 1: total flow, flow days, the day-of-year sums and
// shares and the flow-day flows sorted largest first (positions 0 to m + 1).
struct FlowDayStatistics {
    double total = 0;
    std::int32_t flowDays = 0;
    std::array<double, 367> daySums{};
    std::array<float, 367> shares{}; // shares[1] to shares[366]; shares[0] unused
    std::vector<float> sorted;       // flow days' flows in positions 1 to flowDays
};
// Throws when a record cannot be read, when the flow-day count overflows its width, when a
// single-precision sum overflows, or when the file has no flow day (the shares divide by a
// total of 0).
FlowDayStatistics flowDayStatistics(const DailyFlowFile& file, std::int64_t n, CountWidth flowDayCount,
                                    SumPrecision sums = SumPrecision::Single);

// The design-flow list: the flows of records 1 to n - 1 sorted largest first in positions 1 to
// n - 1; positions 0, n and n + 1 hold 0. With the statistics of the same file and n, their
// sorted flow days are reused.
std::vector<float> designFlowList(const DailyFlowFile& file, std::int64_t n,
                                  const FlowDayStatistics* stats = nullptr);

// P.O.E. given value: the first position i from 1 with V(i) <= x on the design-flow list of an
// n-line file, as Int(i / n x 1000 + 0.5) / 10 per cent. Throws when no position holds such a value.
float probabilityOfFlow(const std::vector<float>& V, std::int64_t n, float x);

// MonthlyFlows: the twelve monthly design flows over records 1 to Ik - 1, each at the
// probability read from the window's field, written as the window writes them.
struct MonthlyFlowsCopy {
    CountWidth monthCount = CountWidth::Bits32;   // records of one month
    std::function<double()> probabilityPercent;    // the window's probability field, read each month
    // When set, values are converted to cubic feet per second over this area (read each month).
    std::function<double()> contributingArea;
    std::function<void(int month, const std::string& text)> write; // month 1 to 12
    // When set (exceedance window), the value is also converted over this area and written here.
    std::function<double()> extraArea;
    std::function<void(int month, const std::string& text)> writeExtra;
};
void MonthlyFlows(const DailyFlowFile& file, std::int64_t Ik, const MonthlyFlowsCopy& copy,
                  const MonthStartTable& table = kMonthStarts);

// EDF rows: (flow in inches per day, exceedance probability in per cent).
struct EdfRow {
    float x, y;
};
struct EdfCopy {
    CountWidth lineCount = CountWidth::Bits32;
    bool lastLineIncluded = true; // the exceedance window reads all n records
    bool rowStep = true;          // one row in Int(n / 32000) + 1 above 32000 lines
};
inline constexpr EdfCopy kExceedanceEdf{CountWidth::Bits32, true, true};
inline constexpr EdfCopy kModelRunEdf{CountWidth::Bits16, false, false};
std::vector<EdfRow> edfRows(const DailyFlowFile& file, const EdfCopy& copy);

} // namespace bio
