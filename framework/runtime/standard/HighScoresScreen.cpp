// vux::HighScoresScreen: rows built from the layout's template texts, default records and the shared table.
#include "runtime/standard/HighScoresScreen.h"

#include <utility>

#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "display/window/KeyboardInput.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {

namespace {

std::wstring Number(std::int64_t value) { return Int64ToString(value); }

// Writes the text only when it changed, then lays it out again; the row keeps it through language changes.
void SetRowText(TText& text, const std::wstring& value) {
    text.SetKeepText(true);
    Text& graphic = *text.GetText();
    if (graphic.GetText() == value) return;
    graphic.SetText(value);
    graphic.Relayout();
}

} // namespace

HighScoresScreen::HighScoresScreen(GameContext& context, const std::wstring& layoutPath, LoadProgress progress)
    : TScreen(TScreenDescription(layoutPath, TScreenKindScreen), context, std::move(progress)) {
    // The default player's name stands in for any default record whose name text is absent, so it
    // is read before LoadDefaultRecords.
    m_playerName = PlayerManager::Instance().GetDefaultPlayer()->GetName();
    const HighScoresDescription description(GetLayoutPath());
    m_tableSize = description.GetTableSize();
    m_columnTypes = description.GetColumnTypes();
    m_columnCount = m_columnTypes.size();
    // The order matters: BuildRows needs the offsets and the column count, LoadDefaultRecords
    // needs the table size, and Refresh fills the rows that BuildRows made.
    ReadOffsets();
    LoadDefaultRecords();
    BuildRows();
    Refresh();
}

void HighScoresScreen::Reload(LoadProgress progress) {
    // The new screen reads the offsets, default records, row texts and table again from the same
    // layout before it takes this screen's place.
    const RefCounterPtr<HighScoresScreen> replacement(
        new HighScoresScreen(GetContext(), GetLayoutPath(), std::move(progress)));
    Replace(replacement.Get());
}

void HighScoresScreen::KeyDown(KeyboardInput& /*input*/, int code) {
    if (code == KeyCodeEscape) Hide();
}

void HighScoresScreen::Click(TButton* button) {
    if (button->GetName() == L"Close") Hide();
}

void HighScoresScreen::OnShow(bool again) {
    TScreen::OnShow(again);
    Refresh();
}

void HighScoresScreen::ReadOffsets() {
    const RefCounterPtr<SettingsNode> node = LoadSettingsNode(GetLayoutPath());
    bool missing = false;
    m_offsetPositions = ReadSettingValue<float>(*node, L"OffsetPositions", 0.0f, &missing);
    // OffsetPositions is the one required offset; its absence is raised on the layout node.
    if (missing) node->RaiseMissingChild(L"OffsetPositions");
    // The names and points offsets fall back to the positions offset: with OffsetPositions 30 and
    // neither of the others given, every column steps 30 per row.
    m_offsetNames = ReadSettingValue<float>(*node, L"OffsetNames", m_offsetPositions);
    m_offsetPoints = ReadSettingValue<float>(*node, L"OffsetPoints", m_offsetPositions);
}

void HighScoresScreen::LoadDefaultRecords() {
    const RefCounterPtr<SettingsNode> node = LoadSettingsNode(GetLayoutPath());
    RefCounterPtr<SettingsNode> defaults;
    if (!node->GetChild(L"DefaultValues", true, defaults)) return;

    // The default names are texts of the area named by the layout path's first component ("framework").
    const std::wstring& path = GetLayoutPath();
    const std::size_t slash = path.find(L'/');
    const std::wstring area = path.substr(0, slash);
    // For a path "framework/screens/HighScores" the area is "framework" and the ids start with
    // "screens/HighScores/"; a path without a slash is its own area with no prefix.
    const std::wstring idPrefix = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1) + L"/";

    for (int g = 1; g <= m_tableSize; ++g) {
        HighScoreRecord record;
        bool found = false;
        record.PlayerName = GetAreaText(area, idPrefix + L"DefaultNames/Name" + Number(g), &found);
        if (!found) record.PlayerName = m_playerName;
        bool missing = false;
        const std::wstring values = defaults->GetValue(L"Value" + Number(g), std::wstring(), &missing);
        // A missing ValueN drops the whole record, so the records after it move up one index in
        // m_defaultRecords.
        if (missing) continue;
        std::vector<std::wstring> items;
        SplitCommaList(values, items);
        for (const std::wstring& item : items) {
            // Empty items are dropped rather than counted, so "10,,20" yields the two values 10
            // and 20.
            if (item.empty()) continue;
            // An item that is not a number counts as 0.
            std::int64_t value = 0;
            ParseInt64(item, value);
            record.Values.push_back(value);
        }
        m_defaultRecords.push_back(std::move(record));
    }
}

HighScoresScreen::Column HighScoresScreen::TakeTemplate(const std::wstring& name, Texts& texts, float offset) {
    // The template is taken out of the layout's list so that BuildRows can append it again among
    // its clones, in row order.
    const RefCounterPtr<TText> text = RequireTObject<TText>(GetTObjectList(), name);
    GetTObjectList().Remove(text.Get());
    texts.push_back(text);
    return Column{&texts, text->GetText()->GetPlacement().Position, offset};
}

void HighScoresScreen::BuildRows() {
    std::vector<Column> columns;
    columns.push_back(TakeTemplate(L"Positions", m_positionTexts, m_offsetPositions));
    columns.push_back(TakeTemplate(L"Names", m_nameTexts, m_offsetNames));
    m_valueTexts.resize(m_columnCount);
    // Value column 0 uses the template "Values" and column j the template "Values" plus j, so
    // three columns take "Values", "Values1" and "Values2".
    for (std::size_t j = 0; j < m_columnCount; ++j)
        columns.push_back(
            TakeTemplate(j == 0 ? std::wstring(L"Values") : L"Values" + Number(static_cast<std::int64_t>(j)),
                         m_valueTexts[j], m_offsetPoints));

    // Rows 2 to the table size are clones of each template; a table size below 2 keeps only the
    // templates.
    for (int row = 2; row <= m_tableSize; ++row) {
        for (Column& column : columns) {
            const RefCounterPtr<TObject> clone(column.texts->front()->Clone());
            // The position accumulates in the Column copy and leaves the template where it is:
            // template y 100 and offset 30 put rows 2 and 3 at 130 and 160.
            column.position.y += column.offset;
            RefCounterPtr<TText> text(static_cast<TText*>(clone.Get()));
            text->GetText()->GetPlacement().Position = column.position;
            column.texts->push_back(text);
        }
    }

    // Every row text, templates included, goes back into the layout's list in one append, grouped
    // as all positions, all names, then each value column.
    TObjectList::Objects rows;
    const auto append = [&rows](const Texts& texts) {
        for (const RefCounterPtr<TText>& text : texts) rows.push_back(RefCounterPtr<TObject>(text.Get()));
    };
    append(m_positionTexts);
    append(m_nameTexts);
    for (const Texts& column : m_valueTexts) append(column);
    GetTObjectList().Append(rows);
}

void HighScoresScreen::Refresh() {
    // The table is obtained again on each refresh, so the padding always starts from the current
    // stored record count.
    HighScoresDescription(GetLayoutPath()).CreateTable(m_table);
    const std::size_t stored = m_table->GetRecordCount();
    // The defaults fill what the stored table leaves free, the highest index first; a layout with fewer defaults
    // than free rows leaves the rest of them empty.
    for (std::size_t i = stored; i < static_cast<std::size_t>(m_tableSize); ++i) {
        // With table size 10 and 7 stored records, i runs from 7 to 9 and inserts default records
        // 2, 1 and 0; indexes past the default list are skipped.
        const std::size_t index = static_cast<std::size_t>(m_tableSize) - 1 - i;
        if (index < m_defaultRecords.size()) m_table->Insert(m_defaultRecords[index]);
    }
    FillRows();
}

void HighScoresScreen::FillRows() {
    const std::size_t rows = static_cast<std::size_t>(m_tableSize);
    const std::size_t filled = m_table->GetRecordCount();
    // Every built row up to the table size is numbered from 1, whether or not it holds a record.
    for (std::size_t k = 0; k < rows && k < m_positionTexts.size(); ++k) {
        SetRowText(*m_positionTexts[k], Number(static_cast<std::int64_t>(k + 1)));
        HighScoreRecord record;
        // Rows past the record count, or whose record cannot be read, get an empty name and empty
        // values.
        const bool has = k < filled && m_table->GetRecord(k, record);
        SetRowText(*m_nameTexts[k], has ? record.PlayerName : std::wstring());
        for (std::size_t j = 0; j < m_columnCount; ++j) {
            std::wstring value;
            if (has) {
                const HighScoreColumnType type =
                    j < m_columnTypes.size() ? m_columnTypes[j] : HighScoreColumnType::None;
                // A value column without a type is formatted as None, and a record shorter than
                // the column count shows 0 in its missing columns.
                value = FormatHighScoreValue(type, j < record.Values.size() ? record.Values[j] : 0);
            }
            SetRowText(*m_valueTexts[j][k], value);
        }
    }
}

} // namespace vux
