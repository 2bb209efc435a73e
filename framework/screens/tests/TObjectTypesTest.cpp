// The start-up registrations of the layout object types install a factory for every name they cover.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/tobjects/TCursor.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

TEST(TObjectTypesTest, RegistrationsInstallTheirFactories) {
    // There are eleven names but only eight registration calls below, so some calls must install
    // more than one factory.
    const std::vector<std::wstring> names = {L"TPanel",      L"TScrollPanel", L"TText",      L"TImage",
                                             L"TTiledImage", L"TSpriteAni",   L"TTavoSound", L"TTavoMusic",
                                             L"TFlyingText", L"TMessage",     L"TCursor"};
    TObjectRegistry& registry = TObjectRegistry::Instance();
    std::vector<std::unique_ptr<TObjectFactory>> previous;
    // Every factory is first taken out of the shared registry and kept, even if it is null. That
    // way a pass shows that the calls below installed the factories, not some earlier set-up.
    for (const std::wstring& name : names) previous.push_back(registry.RemoveFactory(name));
    TPanel::RegisterType();
    TText::RegisterType();
    TImage::RegisterType();
    TSpriteAni::RegisterType();
    TTavoSound::RegisterType();
    TFlyingText::RegisterType();
    TMessage::RegisterType();
    TCursor::RegisterType();
    for (const std::wstring& name : names) {
        TObjectFactory* factory = registry.FindFactory(name);
        ASSERT_NE(factory, nullptr) << std::string(name.begin(), name.end());
        // Each factory must report the same name it is registered under.
        EXPECT_EQ(factory->GetTypeName(), name);
    }
    // previous was filled in the same order as names, so index i pairs them. The test's factory is
    // removed and any earlier one is put back, leaving the singleton registry as other tests
    // expect.
    for (std::size_t i = 0; i < names.size(); ++i) {
        registry.RemoveFactory(names[i]);
        if (previous[i]) registry.SetFactory(std::move(previous[i]));
    }
}

} // namespace
} // namespace vux
