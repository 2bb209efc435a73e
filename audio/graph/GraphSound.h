#pragma once
// A node of the sound graph bound to one patch, linked by "ChildName" and "SoundList"

#include <cstdint>
#include <map>
#include <vector>

#include "base/cISound.h"
#include "base/cIUpdate.h"
#include "base/cPropertySet.h"
#include "graph/IAutomationClip.h"
#include "graph/PatchHolder.h"

namespace Kest {

// A node of the sound graph, bound to one patch. Requests travel down two
// kinds of links: the forwarding chain of "ChildName" and the ordered list
// of "SoundList". Node types override what they do differently.
class cSound : public cISound, public cIUpdate, public cPatchHolder {
public:
    // Effect patches by their "Index", and event parameters by their "Index".
    using tInsertEffects = std::map<int32_t, const cPropertySet*>;
    using tParameterList = std::map<int32_t, cIPatchHolder*>;
    using tAutomation = std::map<uint32_t, std::map<uint32_t, cIAutomationClip*>>;

    cSound() = default;
    ~cSound() override = default;
    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

    int SetPendingPlayPosition(uint32_t position) override;
    int GetPendingPlayPosition(uint32_t& position) override;
    int Play(int64_t time) override;
    int StopNow() override;
    int Stop(int64_t time) override;
    int CancelPlay() override;
    int Kill() override;
    bool IsPlaying() override;
    int GetOutputLevel(int channel, float& level, bool reset) override;
    int SetParameter(uint32_t key, float value, bool notify) override;
    int InheritParameters() override;
    int ApplyParameters() override;

    int Update() override { return 0; }

    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    void OnEndSetPatch() override;

    virtual int Fade(float milliseconds, bool stopAfter, bool fadeOut, int64_t startTime);
    virtual int GetParameterList(tParameterList*& list);
    virtual int GetArgumentSet(cPropertySet*& arguments);
    virtual int SetCurrentPosition(uint32_t position);
    virtual int GetCurrentPosition(uint32_t& position);
    virtual int RemoveParameter(uint32_t key, bool notify);
    virtual int UpdateParameter(uint32_t key);
    virtual int ApplyParameter(uint32_t key);
    virtual void HandleOutputBusChange();
    virtual void SetInsertEffects(const tInsertEffects& effects);
    virtual void SetUpAutomation();
    virtual void SetUpParameterList();
    virtual void ApplyAutomation(uint32_t position);

    // The first enabled node along the "ChildName" chain, or its last node; null without a child.
    cSound* GetForwardingTarget() const;
    void RegisterForUpdate();
    void UnregisterFromUpdate();
    void SetOutputBusOverride(uint32_t bus, bool notify);
    void SetOutputBus(uint32_t bus);
    // 0 with a non-zero bus, 2 without one.
    int GetOutputBus(uint32_t& bus) const;
    void SetUpInsertEffects();
    void StartAutomation(int64_t time);
    // The last patch reached along "ChildName" from the given one.
    static const cPropertySet* FindLastChildPatch(const cPropertySet* patch);

    cSound* GetChild() const { return mChild; }
    cSound* GetParent() const { return mParent; }
    const std::vector<cSound*>& GetChildren() const { return mChildren; }
    bool IsEnabled() const { return mEnabled; }
    bool IsActive() const { return mActive; }
    bool IsRegistered() const { return mRegistered; }
    int64_t GetPlayTime() const { return mllPlayTime; }
    const cPropertySet& GetParameters() const { return mParameters; }
    const cPropertySet& GetEffectiveParameters() const { return mEffectiveParameters; }
    const cPropertySet* GetExemplar() const { return mExemplar; }
    const tAutomation& GetAutomation() const { return mAutomation; }
    void SetArgumentSet(cPropertySet* arguments) { mArgumentSet = arguments; }
    // For node types that keep their own list of children (a bus).
    void SetParent(cSound* parent) { mParent = parent; }

protected:
    void HandleChildnameChange();
    void AdoptChild(cSound* child);

    std::vector<cSound*> mChildren;
    bool mActive = false;
    bool mEnabled = false;
    const cPropertySet* mExemplar = nullptr;
    cSound* mChild = nullptr;
    cSound* mParent = nullptr;
    bool mRegistered = false;
    int64_t mllPlayTime = -1;
    cPropertySet mParameters;
    cPropertySet mEffectiveParameters;
    uint32_t mOutputBus = 0;
    uint32_t mOutputBusOverride = 0;
    tAutomation mAutomation;
    tParameterList mParameterList;
    cPropertySet* mArgumentSet = nullptr;
};

} // namespace Kest
