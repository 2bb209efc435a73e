#pragma once
// vux::HighScoresScreen: the standard high-scores screen: the shared table as numbered rows of texts, padded with
// the layout's default records.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "runtime/standard/HighScoreRecord.h"
#include "runtime/standard/HighScoresDescription.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TText.h"

namespace vux {

class HighScoresScreen : public TScreen {
public:
    using Texts = std::vector<RefCounterPtr<TText>>;

    // Throws when "OffsetPositions" or a template text ("Positions", "Names", "Values", "Values1" ..) is missing.
    HighScoresScreen(GameContext& context, const std::wstring& layoutPath, LoadProgress progress);

    void Reload(LoadProgress progress) override;
    // Escape hides the screen.
    void KeyDown(KeyboardInput& input, int code) override;
    // "Close" hides the screen; other buttons do nothing.
    void Click(TButton* button) override;

    // Loads the stored table, pads it with default records (never stored) and rewrites the rows.
    void Refresh();

    int GetTableSize() const { return m_tableSize; }
    std::size_t GetColumnCount() const { return m_columnCount; }
    float GetOffsetPositions() const { return m_offsetPositions; }
    float GetOffsetNames() const { return m_offsetNames; }
    float GetOffsetPoints() const { return m_offsetPoints; }
    const std::vector<HighScoreRecord>& GetDefaultRecords() const { return m_defaultRecords; }
    HighScoresTable* GetTable() const { return m_table.Get(); }
    const Texts& GetPositionTexts() const { return m_positionTexts; }
    const Texts& GetNameTexts() const { return m_nameTexts; }
    const std::vector<Texts>& GetValueTexts() const { return m_valueTexts; }

protected:
    // Every showing reads the stored table afresh.
    void OnShow(bool again) override;

private:
    // One column of row texts: the template taken out of the layout's objects and its position.
    struct Column {
        Texts* texts;
        Vec2F position;
        float offset;
    };

    void ReadOffsets();
    void LoadDefaultRecords();
    void BuildRows();
    void FillRows();
    Column TakeTemplate(const std::wstring& name, Texts& texts, float offset);

    float m_offsetPositions = 0.0f;
    float m_offsetNames = 0.0f;
    float m_offsetPoints = 0.0f;
    int m_tableSize = HighScoresDescription::kDefaultTableSize;
    std::size_t m_columnCount = 0;
    std::vector<HighScoreColumnType> m_columnTypes;
    std::wstring m_playerName;
    std::vector<HighScoreRecord> m_defaultRecords;
    RefCounterPtr<HighScoresTable> m_table;
    Texts m_positionTexts;
    Texts m_nameTexts;
    std::vector<Texts> m_valueTexts;
};

} // namespace vux
