#pragma once
// A ground element placed on the map for a range of decades.

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/map/GroundElement.h"

namespace CityCore {

class GroundTile;

class GroundTileEventSink {
public:
    virtual ~GroundTileEventSink() = default;
    virtual void DecadeRangeChanged(GroundTile* /*tile*/, int /*oldFirst*/, int /*oldLast*/) {}
    virtual void Changed(GroundTile* /*tile*/) {}
};

class GroundTile : public virtual vux::RefCounter, public vux::EventSourceT<GroundTileEventSink> {
public:
    GroundTile(const vux::RefCounterPtr<GroundElement>& element, int firstDecade, int lastDecade, int x, int y);
    // Reads a "Tile" element; X and Y are 1-based in the file.
    explicit GroundTile(vux::XmlNode& node);

    bool IsVisibleIn(int decade) const { return FirstDecade <= decade && decade <= LastDecade; }

    void SetDecadeRange(int firstDecade, int lastDecade);
    // Tells the listeners that the tile changed otherwise (its frame, say).
    void NotifyChanged();

    vux::RefCounterPtr<GroundElement> element;
    int FirstDecade = 1;
    int LastDecade = 1;
    int X = 0;
    int Y = 0;
    float frame = 0.0f;
};

// The file counts cells from 1; 0 is refused; negative cells are written as is.
int ReadTileCell(vux::XmlNode& node, const wchar_t* key);

} // namespace CityCore
