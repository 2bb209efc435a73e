// The process-wide sound graph that sound nodes look names up in
#include "graph/ISoundGraph.h"

namespace Kest {

namespace {
// Read and written under the audio lock.
cISoundGraph* gGraph = nullptr;
} // namespace

void SetSoundGraph(cISoundGraph* graph) { gGraph = graph; }

cISoundGraph* GetSoundGraph() { return gGraph; }

} // namespace Kest
