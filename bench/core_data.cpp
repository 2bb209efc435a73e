// Loading costs of the data layer: parsing an XML settings file and reading
// every record of a data package, compressed and stored.
#include <benchmark/benchmark.h>

#include "core/DataPackageReader.h"
#include "core/PackageWriter.h"
#include "core/StreamUtil.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "testing/TempFolder.h"

#include <string>

namespace {

// A settings-shaped document: `count` elements, each with a few typed values.
std::string MakeSettingsXml(int count) {
    // The document is one project element with a child per index, five lines each, so its size
    // grows linearly with count; a count of 0 leaves an empty project element.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Tag names and costs come from the index: i = 3 gives a Building3 element with Cost 375.
        // Every element is distinct, and each keeps the same four children.
        xml += "    <Building" + n + ">\n        <Cost>" + std::to_string(i * 125) +
               "</Cost>\n        <Anchor>0.5,0.75</Anchor>\n        <Name>Beach hut " + n +
               "</Name>\n        <CanBuildOnBeach>true</CanBuildOnBeach>\n    </Building" + n + ">\n";
    }
    xml += "</project>\n";
    return xml;
}

void BM_XmlLoadSettingsFile(benchmark::State& state) {
    const bayvane::test::TempFolder folder("bayvane-bench");
    const auto path = folder.Path("settings.xml");
    // The file is written once before the loop, so each iteration times only LoadFromFile parsing
    // the same file from disk.
    const std::string xml = MakeSettingsXml(static_cast<int>(state.range(0)));
    vux::WriteFileBytes(path.wstring(), std::vector<std::uint8_t>(xml.begin(), xml.end()));
    for (auto _ : state) {
        // Each iteration starts from an empty root, and the previous tree is released when this
        // pointer goes out of scope.
        vux::RefCounterPtr<vux::XmlNode> root;
        vux::XmlFactory::LoadFromFile(path.wstring(), root);
        benchmark::DoNotOptimize(root.Get());
    }
    // Throughput counts the XML text bytes once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_XmlLoadSettingsFile)->Arg(50)->Arg(500);

void BM_PackageReadAllRecords(benchmark::State& state) {
    // A nonzero argument makes every record compressed; 0 stores all of them as they are.
    const bool compress = state.range(0) != 0;
    std::vector<vux::PackageWriterEntry> entries;
    std::size_t total = 0;
    // There are 200 records that hold the same eight-element document under distinct names.
    for (int i = 0; i < 200; ++i) {
        vux::PackageWriterEntry e;
        e.name = L"Screens/Layout" + std::to_wstring(i) + L".xml";
        const std::string text = MakeSettingsXml(8);
        e.data.assign(text.begin(), text.end());
        e.compress = compress;
        // The total counts uncompressed bytes, so both modes report throughput in decoded data and
        // can be compared.
        total += e.data.size();
        entries.push_back(std::move(e));
    }
    const bayvane::test::TempFolder folder("bayvane-bench");
    const auto path = folder.Path("project.pak");
    // The package is built and written before timing.
    vux::WriteFileBytes(path.wstring(), vux::BuildDataPackage(entries, vux::PackageWriterOptions{}));

    for (auto _ : state) {
        // The reader is made inside the loop, so opening the package counts toward each iteration.
        vux::impl::DataPackageReader reader(path.wstring());
        for (const auto& e : entries) {
            vux::RefCounterPtr<vux::InputStream> stream;
            reader.OpenRecord(e.name, stream);
            std::vector<std::uint8_t> bytes;
            // The expected length is the record's original size, taken from the entry that was
            // written.
            vux::ReadStreamBytes(*stream, static_cast<std::uint32_t>(e.data.size()), bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
}
BENCHMARK(BM_PackageReadAllRecords)->Arg(0)->Arg(1);

} // namespace
