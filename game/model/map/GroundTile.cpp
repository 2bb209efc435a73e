// Reading a placed ground tile and changing its range of decades
#include "model/map/GroundTile.h"

#include "model/map/GroundElementFactory.h"

namespace CityCore {

int ReadTileCell(vux::XmlNode& node, const wchar_t* key) {
    const int value = vux::ReadXmlValue<int>(node, key, 0);
    // 0 is both the default for a missing key and a refused value, so a missing X or Y and an
    // explicit 0 fail alike.
    if (value == 0) node.RaiseMissingChild(key);
    // File 1 gives cell 0 and file 5 gives cell 4, while file -1 stays -1; no file value yields a
    // cell between them.
    return value > 0 ? value - 1 : value;
}

GroundTile::GroundTile(const vux::RefCounterPtr<GroundElement>& tileElement, int firstDecade, int lastDecade, int x,
                       int y)
    : element(tileElement), FirstDecade(firstDecade), LastDecade(lastDecade), X(x), Y(y) {}

GroundTile::GroundTile(vux::XmlNode& node) {
    const std::wstring source = node.GetRequiredChildText(L"Source");
    // GetElement throws on a source name the factory does not know.
    GroundElementFactory::Instance().GetElement(source, element);
    FirstDecade = vux::ReadXmlValue<int>(node, L"FirstDecade", 1);
    LastDecade = vux::ReadXmlValue<int>(node, L"LastDecade", 1);
    X = ReadTileCell(node, L"X");
    Y = ReadTileCell(node, L"Y");
}

void GroundTile::SetDecadeRange(int firstDecade, int lastDecade) {
    // No event fires when the range is unchanged.
    if (firstDecade == FirstDecade && lastDecade == LastDecade) return;
    const int oldFirst = FirstDecade;
    const int oldLast = LastDecade;
    FirstDecade = firstDecade;
    LastDecade = lastDecade;
    // The event carries the old range; the new one is already in the fields when listeners run.
    FireEvent(&GroundTileEventSink::DecadeRangeChanged, this, oldFirst, oldLast);
}

void GroundTile::NotifyChanged() { FireEvent(&GroundTileEventSink::Changed, this); }

} // namespace CityCore
