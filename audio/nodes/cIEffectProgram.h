#pragma once
// What a bus asks of the effect programs named by its "InsertEffects": the hosted plug-in

namespace KestVst {
class cIEffectProcessor;
}

namespace Kest {

// A patch object that hosts an insert effect: what a bus asks of the programs
// named by its "InsertEffects".
class cIEffectProgram {
public:
    virtual ~cIEffectProgram() = default;
    // 0 with the hosted effect, 2 when the program has none.
    virtual int GetPlugin(KestVst::cIEffectProcessor*& plugin) = 0;
};

} // namespace Kest
