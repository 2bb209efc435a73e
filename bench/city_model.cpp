// Cost of one guest redistribution: it runs whenever a building opens or
// closes, so a busy city pays it many times a minute.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Random.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/base/EnumNames.h"
#include "model/city/CityModel.h"

namespace {

using NodePtr = vux::RefCounterPtr<vux::XmlNode>;

// Builds a Building document in memory: a 1 × 1 "small" building available from decade 1, plus two
// caller-chosen key and value pairs. It is then parsed into a BuildingInfo whose sizes section is
// the shared one passed in.
vux::RefCounterPtr<CityCore::BuildingInfo> MakeType(const std::wstring& name, const std::wstring& category,
                                                    const wchar_t* key, const wchar_t* value, const wchar_t* key2,
                                                    const wchar_t* value2, const NodePtr& sizes) {
    NodePtr node;
    vux::XmlFactory::CreateDocument(L"Building", node);
    vux::WriteXmlValue<std::wstring>(*node, L"InternalName", name);
    vux::WriteXmlValue<std::wstring>(*node, L"BuildingCategory", category);
    vux::WriteXmlValue<std::wstring>(*node, L"AvailableDecade", L"1");
    vux::WriteXmlValue<std::wstring>(*node, L"BuildingSizeType", L"small");
    vux::WriteXmlValue<std::wstring>(*node, L"BuildingSizeX", L"1");
    vux::WriteXmlValue<std::wstring>(*node, L"BuildingSizeY", L"1");
    vux::WriteXmlValue<std::wstring>(*node, L"ElementPath", name);
    vux::WriteXmlValue<std::wstring>(*node, L"BuildFrames", L"1");
    vux::WriteXmlValue<std::wstring>(*node, key, value);
    vux::WriteXmlValue<std::wstring>(*node, key2, value2);
    CityCore::BuildingFileSections sections;
    sections.sizes = sizes;
    return vux::RefCounterPtr<CityCore::BuildingInfo>(new CityCore::BuildingInfo(*node, sections));
}

// The sizes document holds a single "small" entry, matching the BuildingSizeType that MakeType
// writes.
void BM_RedistributeGuests(benchmark::State& state) {
    NodePtr sizes;
    vux::XmlFactory::CreateDocument(L"BuildingSizes", sizes);
    NodePtr size;
    sizes->AddChild(L"Size", size);
    vux::WriteXmlValue<std::wstring>(*size, L"SizeType", L"small");

    // One lodging, one recreation and two leisure types, each with its own capacity or guest need
    // and its income or cost.
    const auto lodging = MakeType(L"hotel", L"lodging", L"Capacity", L"25", L"CapacityIncome", L"6", sizes);
    const auto recreation = MakeType(L"park", L"recreation", L"RelaxCapacity", L"40", L"Cost", L"50", sizes);
    const auto bar = MakeType(L"bar", L"leisure", L"NeedGuests", L"8", L"Rent", L"30", sizes);
    const auto cafe = MakeType(L"cafe", L"leisure", L"NeedGuests", L"5", L"Rent", L"20", sizes);

    // A clockless model stamps new buildings with the empty time.
    vux::RefCounterPtr<CityCore::CityModel> model(new CityCore::CityModel(nullptr));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Types cycle by i % 4: hotel, park, bar, cafe. With 16 buildings that is four of each,
        // placed in one row at x = 0 to 15.
        const auto& type = i % 4 == 0 ? lodging : i % 4 == 1 ? recreation : i % 4 == 2 ? bar : cafe;
        // Progress 1.0 marks each building fully built before timing starts.
        model->AddBuilding(type, {i, 0})->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
    }
    // The fixed seed makes the random draws repeat from one program run to the next; iterations
    // continue the sequence rather than restarting it.
    vux::SeedRand(1);
    for (auto _ : state) model->RedistributeGuests(nullptr, true);
    // Items are buildings redistributed, so the items rate stays comparable across 16, 64 and 256
    // buildings.
    state.SetItemsProcessed(state.iterations() * count);
}
// Three city sizes show how the cost grows with the building count.
BENCHMARK(BM_RedistributeGuests)->Arg(16)->Arg(64)->Arg(256);

} // namespace
