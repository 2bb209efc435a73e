// The builders of references.

#include "Request.h"

#include <utility>

namespace ContentCheck {

// Only the frame count is set beyond kind, name and asker; frame size, anchor and Optional keep
// the Request defaults.
Request PictureRequest(std::wstring locator, std::wstring who, int frames) {
    Request request;
    request.Kind = ResourceKind::Picture;
    request.Name = std::move(locator);
    request.Who = std::move(who);
    request.Frames = frames;
    return request;
}

// Frames stays 1, so this suits kinds that carry no picture checks.
Request NamedRequest(ResourceKind kind, std::wstring name, std::wstring who) {
    Request request;
    request.Kind = kind;
    request.Name = std::move(name);
    request.Who = std::move(who);
    return request;
}

// An empty effectsFile passes through unchanged.
Request EmitterRequest(std::wstring effectsFile, std::wstring emitter, std::wstring who) {
    Request request = NamedRequest(ResourceKind::Emitter, std::move(emitter), std::move(who));
    request.EffectsFile = std::move(effectsFile);
    return request;
}

} // namespace ContentCheck
