#pragma once
// The high-score table all players share: its description, its ranked records, their storage and texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "runtime/standard/HighScoreRecord.h"

namespace vux {

// What a column holds, which decides its ranking and its text. The values are
// the codes other parts pass; None stands for a column without a type.
enum class HighScoreColumnType : int {
    None = -1,
    Points = 0,  // "points": higher first
    Minutes = 1, // "minutes": a count of seconds, lower first, shown as m:ss
    Seconds = 2, // "seconds": lower first
    Money = 3,   // "money": higher first
    Amount = 4,  // "amount": higher first
};

// The type whose name is exactly (letter case counts) "points", "minutes",
// "seconds", "money" or "amount"; None for any other text.
HighScoreColumnType ParseHighScoreColumnType(const std::wstring& name);

// -1 when `a` ranks before `b`, +1 when `b` ranks before `a`, 0 when neither
// does. Columns decide in order; a column of None or an unknown code is passed
// over. Where one record lacks the column's value, the one that has it ranks
// first; where both lack it, neither does.
int CompareHighScoreRecords(const HighScoreRecord& a, const HighScoreRecord& b,
                            const std::vector<HighScoreColumnType>& columnTypes);

// The text of one value on the screen: minutes as "m:ss" (the value counts
// seconds), money through FormatMoney without a plus sign, every other type
// (None included) through FormatPoints. Uses the framework texts of the
// current language.
std::wstring FormatHighScoreValue(HighScoreColumnType type, std::int64_t value);

class HighScoresTable;

// How many records the table keeps and what its columns hold, read from the
// settings element at a settings path ("framework/Screens/HighScores"):
// "TableSize" and "Type", a comma list of column type names. The records
// themselves are always the player data "HighScores" of the built-in default
// player, whoever is active.
class HighScoresDescription {
public:
    static constexpr int kDefaultTableSize = 10;

    // Throws when the settings element is missing. A "TableSize" that is
    // missing or not a number gives 10, one below 1 gives 1; unknown type
    // names are skipped, and without a known one the table has one points
    // column.
    explicit HighScoresDescription(const std::wstring& settingsPath);

    std::vector<HighScoreColumnType> GetColumnTypes() const { return m_columnTypes; }
    int GetTableSize() const { return m_tableSize; }

    // Loads the stored table, inserts the record and stores the table again,
    // also when the record did not get in. A damaged store is logged and
    // starts the table empty. False when the table cannot be stored: the
    // stored one stays as it was, and `reason`, when given, takes the cause.
    bool AddRecord(const HighScoreRecord& record, std::wstring* reason = nullptr) const;

    // A new table of this description, filled by LoadRecords; `out` releases
    // what it held.
    void CreateTable(RefCounterPtr<HighScoresTable>& out) const;

    // Inserts the stored records "Record1" .. "Record<TableSize>" into the
    // table. A missing or damaged store adds nothing (a damaged file is set
    // aside as "HighScores.dat.bad" by the player data layer); reading stops
    // at the first record without its player or with a missing or
    // non-numeric score, keeping the records before it.
    void LoadRecords(HighScoresTable& table) const;

private:
    std::vector<HighScoreColumnType> m_columnTypes{HighScoreColumnType::Points};
    int m_tableSize = kDefaultTableSize;
};

// The records of one table in rank order, best first. After every insertion
// it holds at most its size, and every record exactly one value per column.
class HighScoresTable : public RefCounter {
public:
    // A size below 1 keeps one record.
    HighScoresTable(const HighScoresDescription& description, int tableSize);

    // Places the record by rank after padding its values with zeros or
    // cutting them to the column count. A record that ties with stored ones
    // goes above them, except that one tying with the first such record under
    // the same player name (letter case counts) is a repeat: nothing is added
    // and the result is true. False, and nothing changes, when the table is
    // full and the record as given ranks after the last one; a missing value
    // ranks after any present one there.
    bool Insert(const HighScoreRecord& record);

    // Copies record `index` (0 is the best) into `out`; false, with `out`
    // untouched, when there is no such record.
    bool GetRecord(std::size_t index, HighScoreRecord& out) const;
    std::size_t GetRecordCount() const { return m_records.size(); }
    const std::vector<HighScoreRecord>& GetRecords() const { return m_records; }
    const std::vector<HighScoreColumnType>& GetColumnTypes() const { return m_columnTypes; }
    std::size_t GetTableSize() const { return m_tableSize; }

    // Replaces the stored table with this one, with as many scores per record
    // as the description has columns (0 for a value a record lacks). False
    // when saving failed: that is logged, the previous store stays intact,
    // and `reason`, when given, takes the cause.
    bool Save(const HighScoresDescription& description, std::wstring* reason = nullptr) const;

private:
    std::vector<HighScoreColumnType> m_columnTypes;
    std::size_t m_tableSize;
    std::vector<HighScoreRecord> m_records;
};

} // namespace vux
