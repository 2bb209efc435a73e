#pragma once
// The interface of a renderer that plays what a reader delivers

namespace Kest {

class cIReader;

// Plays what a reader delivers.
class cISoundReaderRenderer {
public:
    virtual ~cISoundReaderRenderer() = default;
    virtual int Init(cIReader* reader) = 0;
    virtual int Play() = 0;
    virtual int Stop() = 0;
    virtual int Pause() = 0;
};

} // namespace Kest
