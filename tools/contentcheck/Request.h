#pragma once
// One reference to a resource, text, layout or sound event, with what its asker expects of it.

#include <optional>
#include <string>
#include <vector>

#include "Report.h"

namespace ContentCheck {

struct PixelSize {
    int Width = 0;
    int Height = 0;
};

struct Request {
    ResourceKind Kind = ResourceKind::Picture;
    // A resource locator, a text id "area/id", a layout's settings path, an event name; for an
    // emitter the emitter's name.
    std::wstring Name;
    // Who asks: a file and element path, or a class of the code.
    std::wstring Who;
    // Pictures: frames side by side in the strip; the width must hold them whole.
    int Frames = 1;
    // Pictures: the size of one frame, when the asker fixes it.
    std::optional<PixelSize> FrameSize;
    // Pictures: a point in pixels of a frame that must lie inside it.
    std::optional<PixelSize> Anchor;
    // Pictures: a look a control may do without; when present it must match `SameFrameSizeAs`.
    bool Optional = false;
    std::wstring SameFrameSizeAs;
    int SameFrameSizeFrames = 1;
    // Descriptions: what went wrong reading the element (a failure by itself); empty when a
    // description request only asks that the file exists.
    std::wstring ReadError;
    // Emitters: the effects file that must hold them; empty for the file's last emitter.
    std::wstring EffectsFile;
};

using RequestList = std::vector<Request>;

// Small builders, so that the readers state only what differs.
Request PictureRequest(std::wstring locator, std::wstring who, int frames = 1);
Request NamedRequest(ResourceKind kind, std::wstring name, std::wstring who);
Request EmitterRequest(std::wstring effectsFile, std::wstring emitter, std::wstring who);

} // namespace ContentCheck
