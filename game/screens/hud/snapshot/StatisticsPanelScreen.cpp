// Tidewell::StatisticsPanelScreen: rows stacked by their captions' heights, five stars, and the city's figures.
#include "game/screens/hud/snapshot/StatisticsPanelScreen.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/graphics/TextLayout.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/hud/snapshot/SnapshotFiles.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/LeisureList.h"
#include "model/buildings/LodgingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/level/LevelGoals.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// The list below the popup's layout node; a layout without it raises the missing-child error.
vux::RefCounterPtr<vux::TObjectList> LoadRowList(vux::Screen& owner, const vux::SettingsNode& layout,
                                                 const wchar_t* child) {
    // The list is looked up at the layout node's path followed by `child`, for example
    // "/Captions".
    vux::RefCounterPtr<vux::TObjectList> list(
        vux::TObjectList::LoadFromResource(layout.GetPath() + child, &owner, vux::LoadProgress()));
    if (!list) layout.RaiseMissingChild(child);
    return list;
}

} // namespace

// Layout y of caption 0 is 10 and its text is 20 high, so the offset becomes 30; caption 1 with
// layout y 5 moves to 35 and, 20 high, leaves 55, which is returned. A row whose caption is no
// TText or has no placement is skipped entirely and leaves the offset unchanged. Pairs stop at the
// shorter list.
float StackStatisticsRows(const vux::TObjectList& captionList, const vux::TObjectList& valueList,
                          vux::TObjectList::Objects& rows) {
    const vux::TObjectList::Objects& captions = captionList.GetObjects();
    const vux::TObjectList::Objects& values = valueList.GetObjects();
    float offset = 0.0f;
    for (std::size_t i = 0; i < captions.size() && i < values.size(); ++i) {
        auto* caption = dynamic_cast<vux::TText*>(captions[i].Get());
        if (caption == nullptr) continue;
        vux::GraphicPlacement* placement = vux::GraphicPlacementOf(*caption);
        if (placement == nullptr) continue;
        placement->Position.y += offset;
        // A value without a placement stays where it is but is still collected with its caption.
        if (vux::GraphicPlacement* value = vux::GraphicPlacementOf(*values[i])) value->Position.y += offset;
        // The caption's y already includes the earlier offset, so this is the absolute bottom of
        // the row, not a sum of heights.
        offset = placement->Position.y + caption->GetText()->GetLayout().GetMeasuredSize().y;
        rows.push_back(captions[i]);
        rows.push_back(values[i]);
    }
    return offset;
}

int OccupancyPercent(int guests, int capacity) {
    // No capacity gives 0 instead of a division by zero.
    if (capacity == 0) return 0;
    // Rounds half up: 1 of 8 is 12.5 + 0.5 = 13, and 1 of 3 is 33.33 + 0.5, floored to 33.
    return static_cast<int>(std::floor(static_cast<float>(guests) * 100.0f / static_cast<float>(capacity) + 0.5f));
}

StatisticsPanelScreen::StatisticsPanelScreen(CityScreen& cityScreen, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), cityScreen.GetContext(), progress),
      m_cityScreen(&cityScreen) {
    const vux::TObjectList& objects = GetTObjectList();
    m_close = vux::RequireTObject<vux::TButton>(objects, L"Close");
    m_backgroundTop = vux::RequireTObject<vux::TImage>(objects, L"BackgroundTop");
    m_backgroundBottom = vux::RequireTObject<vux::TImage>(objects, L"BackgroundBottom");
    // Order matters: BuildRows finds the sample star and moves "Close", CreateStars clones that
    // sample, FitBackground sizes to the moved "Close", and RefreshValues needs the value texts
    // and all stars.
    BuildRows();
    CreateStars();
    FitBackground();
    RefreshValues();
}

StatisticsPanelScreen::~StatisticsPanelScreen() = default;

void StatisticsPanelScreen::Reload(vux::LoadProgress progress) {
    // A fresh popup runs every layout step again; nothing of this one's state is carried over.
    const vux::RefCounterPtr<StatisticsPanelScreen> replacement(new StatisticsPanelScreen(*m_cityScreen, progress));
    Replace(replacement.Get());
}

void StatisticsPanelScreen::BuildRows() {
    const vux::RefCounterPtr<vux::SettingsNode> layout = vux::LoadSettingsNode(GetLayoutPath());
    m_captions = LoadRowList(*this, *layout, L"/Captions");
    m_valueList = LoadRowList(*this, *layout, L"/Values");
    const vux::TObjectList::Objects& captions = m_captions->GetObjects();
    const vux::TObjectList::Objects& values = m_valueList->GetObjects();
    // More values than captions is allowed; the extra values are not stacked but can still be
    // found by name below.
    if (values.size() < captions.size())
        vux::ThrowException(L"Every caption of the expert statistics needs a value. Layout: " + GetLayoutPath());

    vux::TObjectList::Objects rows;
    const float offset = StackStatisticsRows(*m_captions, *m_valueList, rows);
    // The stacked rows go into the screen's own list ahead of "Close".
    GetTObjectList().Insert(rows, m_close.Get());

    // Each value text and the sample star must be in the "Values" list under those names.
    for (std::size_t i = 0; i < kValueCount; ++i)
        m_values[i] = vux::RequireTObject<vux::TText>(*m_valueList, kValueNames[i]);
    m_stars[0] = vux::RequireTObject<vux::TImage>(*m_valueList, L"AttractivinessStarSample");
    const vux::Sprite& sample = *m_stars[0]->GetSprite();
    // Without a "StarOffset" setting the step is the sample's frame width, so the stars stand edge
    // to edge.
    m_starOffset = vux::ReadSettingValue<int>(*m_stars[0]->GetLayoutNode(), L"StarOffset",
                                              static_cast<int>(sample.GetFrameWidth()));
    // "Close" keeps its layout distance below the last row.
    m_close->GetPlacement().Position.y += offset;
}

void StatisticsPanelScreen::CreateStars() {
    // The sample is star 0; with a StarOffset of 24 the clones sit at its x plus 24, 48, 72 and
    // 96.
    vux::TImage& sample = *m_stars[0];
    // Every star starts disabled; SetStarCount decides which are shown.
    sample.SetEnabled(false);
    vux::TObjectList::Objects clones;
    for (std::size_t k = 1; k < kStarCount; ++k) {
        vux::RefCounterPtr<vux::TObject> clone(sample.Clone());
        auto* star = dynamic_cast<vux::TImage*>(clone.Get());
        star->SetEnabled(false);
        vux::GraphicPlacement& placement = star->GetSprite()->GetPlacement();
        placement = sample.GetSprite()->GetPlacement();
        placement.Position.x += static_cast<float>(k * static_cast<std::size_t>(m_starOffset));
        m_stars[k] = star;
        clones.push_back(clone);
    }
    // The clones go to the end of the screen's list.
    GetTObjectList().Append(clones);
}

// The top background is cut off at the bottom of "Close" (rounded up to whole pixels), the bottom
// piece starts exactly there, and the screen gets the top frame's width and that y plus the bottom
// frame's height. With "Close" ending at 300.2 and a 40 high bottom piece, the cut is at 301 and
// the height is 340.2.
void StatisticsPanelScreen::FitBackground() {
    vux::RectF close;
    m_close->GetRect(close, false);
    const float y = close.bottom;
    vux::Sprite& top = *m_backgroundTop->GetSprite();
    const float width = top.GetFrameWidth();
    const vux::RectI visible = top.GetVisibleRect();
    top.SetVisibleRect(vux::RectI(visible.left, visible.top, visible.right, static_cast<int>(std::ceil(y))));
    vux::Sprite& bottom = *m_backgroundBottom->GetSprite();
    bottom.GetPlacement().Position = vux::Vec2F(0.0f, y);
    SetSize(width, y + bottom.GetFrameHeight());
}

void StatisticsPanelScreen::RefreshValues() {
    CityCore::PlayCity& game = m_cityScreen->GetPlayCity();
    const CityCore::CityModel& model = *game.GetCityModel();
    const CityCore::CityInfo& info = model.GetCityInfo();
    // The index of each text must match kValueNames, since m_values[i] was found under
    // kValueNames[i].
    const std::wstring texts[kValueCount] = {
        vux::ToString<int>(info.Capacity),
        vux::ToString<int>(info.RelaxCapacity),
        vux::ToString<int>(model.GetLeisures()->GetTotalNeedGuests(false)),
        vux::ToString<int>(info.GuestCount),
        FormatPercent(OccupancyPercent(info.GuestCount, info.Capacity)),
        vux::FormatMoney(model.GetLodgings()->GetTotalDailyIncome(), false),
        vux::FormatMoney(model.GetLeisures()->GetTotalDailyIncome(), false),
        vux::FormatMoney(model.GetRecreations()->GetTotalDailyIncome(), false),
        vux::FormatMoney(game.GetBankAccount()->GetBalance(), false),
    };
    for (std::size_t i = 0; i < kValueCount; ++i) m_values[i]->GetText()->SetText(texts[i]);
    SetStarCount(CityCore::AttractivityToStars(info.Attractivity));
}

void StatisticsPanelScreen::SetStarCount(int count) {
    // The first `count` stars are shown; zero or less shows none, five or more shows all.
    for (std::size_t i = 0; i < kStarCount; ++i) m_stars[i]->SetEnabled(static_cast<int>(i) < count);
}

void StatisticsPanelScreen::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    // The figures are read again every time the popup is shown.
    RefreshValues();
}

} // namespace Tidewell
