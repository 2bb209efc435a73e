// The high-score table: reading its description, ranking and inserting records, loading and saving, value texts
#include "runtime/standard/HighScoresDescription.h"

#include <array>
#include <utility>

#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/XmlValue.h"

namespace vux {

namespace {

// The player data name and its root element.
constexpr const wchar_t* kDataName = L"HighScores";

// In code order: a name's position is its type's code.
constexpr std::array<const wchar_t*, 5> kColumnTypeNames = {L"points", L"minutes", L"seconds", L"money", L"amount"};

// The records are always stored under the default player's data, whichever player is active.
const Player& GetStoreOwner() { return PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData(); }

// Records are numbered from 1: the best record is "Record1".
std::wstring RecordElement(std::size_t number) { return L"Record" + Int64ToString(static_cast<std::int64_t>(number)); }

// The records dropped are lost at the table's next write unless the file is kept aside then.
void NoteRefusedTable() { NoteRefusedFile(GetPlayerDataPath(GetStoreOwner(), kDataName), L"The high-score table"); }

// Columns are numbered from 1: the first value is "Score1".
std::wstring ScoreElement(std::size_t number) { return L"Score" + Int64ToString(static_cast<std::int64_t>(number)); }

// -1 when `a` is better; `lowerFirst` for times.
int CompareValues(std::int64_t a, std::int64_t b, bool lowerFirst) {
    if (a == b) return 0;
    // Example with lowerFirst: a = 30 and b = 45 give (true) == true, so -1, and the shorter time
    // ranks first.
    return (a < b) == lowerFirst ? -1 : 1;
}

std::wstring FormatMinutes(std::int64_t seconds) {
    // The sign goes in front once ("-1:05"), not into both parts; the
    // magnitude is unsigned so that the lowest value has one too.
    const std::uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    const std::uint64_t rest = magnitude % 60;
    return std::wstring(seconds < 0 ? L"-" : L"") + Int64ToString(static_cast<std::int64_t>(magnitude / 60)) + L":" +
           (rest < 10 ? L"0" : L"") + Int64ToString(static_cast<std::int64_t>(rest));
}

} // namespace

HighScoreColumnType ParseHighScoreColumnType(const std::wstring& name) {
    // The cast relies on the enum values 0 to 4 following this array's order.
    for (std::size_t code = 0; code < kColumnTypeNames.size(); ++code) {
        if (name == kColumnTypeNames[code]) return static_cast<HighScoreColumnType>(code);
    }
    return HighScoreColumnType::None;
}

int CompareHighScoreRecords(const HighScoreRecord& a, const HighScoreRecord& b,
                            const std::vector<HighScoreColumnType>& columnTypes) {
    // Only as many columns as there are types are compared; extra values are ignored.
    for (std::size_t i = 0; i < columnTypes.size(); ++i) {
        const bool aHas = i < a.Values.size();
        // When b lacks the value, a ranks first if it has it, and the two tie if both lack it.
        if (i >= b.Values.size()) return aHas ? -1 : 0;
        if (!aHas) return 1;
        int order = 0;
        switch (columnTypes[i]) {
        case HighScoreColumnType::Minutes:
        case HighScoreColumnType::Seconds:
            order = CompareValues(a.Values[i], b.Values[i], true);
            break;
        case HighScoreColumnType::Points:
        case HighScoreColumnType::Money:
        case HighScoreColumnType::Amount:
            order = CompareValues(a.Values[i], b.Values[i], false);
            break;
        // A column of None or of an unknown code decides nothing; the next column is compared.
        default:
            break;
        }
        if (order != 0) return order;
    }
    return 0;
}

std::wstring FormatHighScoreValue(HighScoreColumnType type, std::int64_t value) {
    switch (type) {
    case HighScoreColumnType::Minutes:
        return FormatMinutes(value);
    case HighScoreColumnType::Money:
        return FormatMoney(value, false);
    // Seconds, Points, Amount and None all come here.
    default:
        return FormatPoints(value);
    }
}

HighScoresDescription::HighScoresDescription(const std::wstring& settingsPath) {
    const RefCounterPtr<SettingsNode> node = LoadSettingsNode(settingsPath);

    m_tableSize = ReadSettingValue<int>(*node, L"TableSize", kDefaultTableSize);
    if (m_tableSize < 1) {
        // A table keeps at least its best record: one that kept none would look at the last record of an empty table.
        Log(LogWarning) << L"High-score table size " << m_tableSize << L" at " << settingsPath << L" is taken as 1.";
        m_tableSize = 1;
    }

    std::vector<std::wstring> names;
    // A missing "Type" gives an empty list, so types stays empty.
    SplitCommaList(node->GetValue(L"Type", std::wstring()), names);
    std::vector<HighScoreColumnType> types;
    for (const std::wstring& name : names) {
        const HighScoreColumnType type = ParseHighScoreColumnType(name);
        if (type != HighScoreColumnType::None) types.push_back(type);
    }
    // Without a known name, the default single points column stays.
    if (!types.empty()) m_columnTypes = std::move(types);
}

bool HighScoresDescription::AddRecord(const HighScoreRecord& record, std::wstring* reason) const {
    RefCounterPtr<HighScoresTable> table;
    // The stored table is loaded fresh on each call, so records stored by other calls since then
    // are kept.
    CreateTable(table);
    table->Insert(record);
    // The table is saved even when Insert refused the record.
    return table->Save(*this, reason);
}

void HighScoresDescription::CreateTable(RefCounterPtr<HighScoresTable>& out) const {
    out = MakeRef<HighScoresTable>(*this, m_tableSize);
    LoadRecords(*out);
}

void HighScoresDescription::LoadRecords(HighScoresTable& table) const {
    RefCounterPtr<XmlNode> root;
    // A missing or damaged store throws here; the table then stays empty.
    try {
        PlayerDataFile data(GetStoreOwner(), kDataName);
        root = data.GetRoot();
    } catch (const Exception&) {
        // The exception has logged itself; the table starts empty.
        return;
    }

    // At most TableSize records are read; records numbered beyond that are never read and vanish
    // at the next Save.
    for (std::size_t number = 1; number <= static_cast<std::size_t>(m_tableSize); ++number) {
        const std::wstring element = RecordElement(number);
        HighScoreRecord record;
        bool missing = false;
        record.PlayerName = root->GetChildText(element + L"/Player", std::wstring(), &missing);
        if (missing) {
            // A missing Record element is the normal end of the table; only a present element
            // without its player is logged and refused.
            if (XmlNode::FindElement(element, root->GetElement()) != nullptr) {
                Log(LogWarning) << L"High scores: " << element << L" has no player; it and the records after it are "
                                << L"dropped. File: " << GetPlayerDataPath(GetStoreOwner(), kDataName);
                NoteRefusedTable();
            }
            return;
        }
        for (std::size_t column = 1; column <= m_columnTypes.size(); ++column) {
            bool unreadable = false;
            const std::wstring path = element + L"/" + ScoreElement(column);
            // The value read is replaced by 0 when unreadable, but the flag stops reading anyway.
            record.Values.push_back(ReadXmlValue<std::int64_t>(*root, path, 0, &unreadable));
            if (unreadable) {
                Log(LogWarning) << L"High scores: " << path << L" is missing or not a number; " << element
                                << L" and the records after it are dropped. File: "
                                << GetPlayerDataPath(GetStoreOwner(), kDataName);
                NoteRefusedTable();
                return;
            }
        }
        // Records are ranked again as they are inserted, so a stored repeat of the same name and a
        // tying score collapses into one.
        table.Insert(record);
    }
}

HighScoresTable::HighScoresTable(const HighScoresDescription& description, int tableSize)
    : m_columnTypes(description.GetColumnTypes()),
      m_tableSize(tableSize > 1 ? static_cast<std::size_t>(tableSize) : 1) {}

bool HighScoresTable::Insert(const HighScoreRecord& record) {
    // The record is judged as given, so a value it lacks ranks after any present one.
    if (m_records.size() >= m_tableSize && CompareHighScoreRecords(m_records.back(), record, m_columnTypes) == -1) {
        return false;
    }

    HighScoreRecord entry = record;
    // Values are padded with zeros or cut to the column count.
    entry.Values.resize(m_columnTypes.size(), 0);

    auto place = m_records.begin();
    // The search passes every record that ranks before the new one and stops at the first that
    // does not.
    for (; place != m_records.end(); ++place) {
        const int order = CompareHighScoreRecords(*place, entry, m_columnTypes);
        if (order == -1) continue;
        // Only the first tie decides whether this is a repeat of a stored record.
        if (order == 0 && place->PlayerName == entry.PlayerName) return true;
        break;
    }
    m_records.insert(place, std::move(entry));
    // Drops the worst record once the insertion has overfilled the table.
    if (m_records.size() > m_tableSize) m_records.resize(m_tableSize);
    return true;
}

bool HighScoresTable::GetRecord(std::size_t index, HighScoreRecord& out) const {
    if (index >= m_records.size()) return false;
    out = m_records[index];
    return true;
}

bool HighScoresTable::Save(const HighScoresDescription& description, std::wstring* reason) const {
    // The column count comes from the description passed in, not from the table's own column
    // types.
    const std::size_t columnCount = description.GetColumnTypes().size();
    RefCounterPtr<XmlNode> root;
    // A new document is built, so the stored table is replaced in full by m_records.
    XmlFactory::CreateDocument(kDataName, root);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const HighScoreRecord& record = m_records[i];
        const std::wstring element = RecordElement(i + 1);
        XmlNode::SetElementText(XmlNode::MakeElement(element + L"/Player", root->GetElement(), true),
                                record.PlayerName);
        for (std::size_t column = 0; column < columnCount; ++column) {
            // A missing value is written as 0.
            const std::int64_t value = column < record.Values.size() ? record.Values[column] : 0;
            WriteXmlValue<std::int64_t>(*root, element + L"/" + ScoreElement(column + 1), value);
        }
    }

    try {
        SavePlayerData(GetStoreOwner(), kDataName, root);
    } catch (const Exception& error) {
        // The exception has logged its cause; the game goes on without the new table.
        Log(LogError) << L"High scores are not saved; the stored table stays as it was.";
        // The reason takes the exception's message.
        if (reason) *reason = error.GetMessage();
        return false;
    }
    return true;
}

} // namespace vux
