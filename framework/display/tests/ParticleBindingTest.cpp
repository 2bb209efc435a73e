// The particle library binding: the device's render state, vertex buffers and textures over the renderer,
// the file reader over streams, and library errors as framework exceptions.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "display/particles/ParticleEffectsFile.h"
#include "display/particles/ParticleLibrary.h"
#include "display/particles/PyroDeviceImpl.h"
#include "display/particles/PyroFileIO.h"
#include "display/particles/PyroTextureImpl.h"
#include "display/particles/PyroVertexBufferImpl.h"
#include "display/render/TextureOptions.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/ParticleTesting.h"

namespace vux {
namespace {

using namespace PyroParticles::PyroGraphics;

// Every device is built over a recording renderer drawn on a null window; the renderer keeps each
// primitive store it makes in Made, along with its own calls.
class ParticleBindingTest : public ::testing::Test {
protected:
    // The window member is declared first, so it is built before the renderer that is given its
    // pointer.
    ParticleBindingTest()
        : m_window(new test::NullRenderWindow), m_renderer(new test::ParticleTestRenderer(m_window.Get())) {}

    std::unique_ptr<impl::PyroDeviceImpl> MakeDevice() {
        return std::make_unique<impl::PyroDeviceImpl>(m_renderer.Get());
    }

    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::ParticleTestRenderer> m_renderer;
};

// A new device starts with nearest filtering. SetBlendFunc returns 0 and stores codes 0 to 10 as
// given; any other code, negative ones included, is stored as 0 in either slot.
TEST_F(ParticleBindingTest, BlendCodesOneToTenAreKeptOthersBecomeZero) {
    auto device = MakeDevice();
    EXPECT_EQ(device->GetRenderState().Filter, TextureFilterNearest);
    const struct {
        int code, stored;
    } cases[] = {{0, 0}, {1, 1}, {5, 5}, {8, 8}, {9, 9}, {10, 10}, {11, 0}, {-1, 0}, {255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(device->SetBlendFunc(c.code, 2), 0);
        EXPECT_EQ(device->GetRenderState().SourceBlend, c.stored);
        EXPECT_EQ(device->SetBlendFunc(3, c.code), 0);
        EXPECT_EQ(device->GetRenderState().DestBlend, c.stored);
    }
}

// Only state 0 changes anything, and it sets blending from whether the value is nonzero: value 0
// turns it off, value 7 on; state 1 is ignored.
TEST_F(ParticleBindingTest, RenderStateZeroSwitchesBlendingOthersAreIgnored) {
    auto device = MakeDevice();
    device->SetRenderState(0, 0);
    EXPECT_EQ(device->GetRenderState().BlendEnabled, 0);
    device->SetRenderState(1, 1);
    EXPECT_EQ(device->GetRenderState().BlendEnabled, 0);
    device->SetRenderState(0, 7);
    EXPECT_EQ(device->GetRenderState().BlendEnabled, 1);
}

// The older vertex buffer, index buffers and indexed drawing answer 1; setting a transform mode
// answers 0.
TEST_F(ParticleBindingTest, UnsupportedSlotsReportOne) {
    auto device = MakeDevice();
    IVertexBuffer* old = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(&old, 4, 24, VertexXYZ, 0), 1);
    EXPECT_EQ(device->CreateIndexBuffer(nullptr, 6, 0, 0), 1);
    EXPECT_EQ(device->DrawIndexed(nullptr, 0, 6, 0), 1);
    EXPECT_EQ(device->SetTransformMode(1), 0);
}

// The stride comes from the flags, not from the 28 passed in: position 12 + colour 4 + one texture
// pair 8 = 24; a normal adds 12 (24); two texture pairs give 12 + 8 + 8 = 28. A fourth position
// float changes neither format nor stride.
TEST_F(ParticleBindingTest, VertexFlagsBecomeFormatsAndSizes) {
    auto device = MakeDevice();
    const struct {
        std::uint32_t flags;
        std::int32_t format;
        int stride;
    } cases[] = {
        {VertexXYZ, 1, 12},
        {VertexXYZ | VertexDiffuse | VertexTex1, 11, 24},
        {VertexXYZ | VertexXYZW | VertexDiffuse | VertexTex1, 11, 24},
        {VertexXYZ | PyroParticles::PyroGraphics::VertexNormal, 5, 24},
        {VertexXYZ | VertexTex1 | VertexTex2, 25, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        IVertexBuffer2* raw = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer2(&raw, 40, 28, c.flags, 0), 0);
        // The caller owns the buffer; its store stays listed in the renderer's Made.
        std::unique_ptr<IVertexBuffer2> buffer(raw);
        const test::RecordingPrimitiveRenderer& store = *m_renderer->Made.back();
        EXPECT_EQ(store.Format, c.format);
        EXPECT_EQ(store.Stride, c.stride);
        EXPECT_EQ(store.Capacity, 40);
    }
}

// Source vertices are 28 bytes (x y z w, colour, u v) and stored ones 24. The fill copies 12 bytes
// of x y z, skips w, then copies 12 bytes of colour, u and v. An offset of 4 x 28 = 112 bytes
// starts at vertex 4, and 112 bytes cover 4 vertices.
TEST_F(ParticleBindingTest, FillWithTheFourthFloatCopiesTwelveAndTwelveAndDrawsFromTheFirstQuad) {
    auto device = MakeDevice();
    IVertexBuffer2* raw = nullptr;
    device->CreateVertexBuffer2(&raw, 16, 28, VertexXYZ | VertexXYZW | VertexDiffuse | VertexTex1, 0);
    std::unique_ptr<IVertexBuffer2> buffer(raw);
    test::RecordingPrimitiveRenderer& store = *m_renderer->Made.back();
    // Vertices 4..7 (quad 1): x y z w, colour, u v with recognisable values.
    std::vector<float> data;
    for (int v = 0; v < 4; ++v) {
        const float base = static_cast<float>(10 * v);
        // The colour's bits are put in a float slot with memcpy, so they can be checked bit for
        // bit after the copy.
        std::uint32_t color = 0x11223344u + static_cast<std::uint32_t>(v);
        float colorAsFloat = 0.0f;
        std::memcpy(&colorAsFloat, &color, 4);
        data.insert(data.end(), {base + 1, base + 2, base + 3, 99.0f, colorAsFloat, base + 5, base + 6});
    }
    const auto bytes = static_cast<std::uint32_t>(data.size() * sizeof(float));
    ASSERT_EQ(buffer->Fill(data.data(), 4 * 28, bytes, false), 0);
    ASSERT_EQ(store.Locks.size(), 1u);
    EXPECT_EQ(store.Locks[0].First, 4);
    EXPECT_EQ(store.Locks[0].Count, 4);
    // With the last argument false the lock keeps the store's contents; with it true they are
    // discarded.
    EXPECT_TRUE(store.Locks[0].KeepContents);
    ASSERT_EQ(buffer->Fill(data.data(), 4 * 28, bytes, true), 0);
    EXPECT_FALSE(store.Locks[1].KeepContents);

    // The draw takes the blend state current at the time of the call. Quad 1 starts at vertex 1 x
    // 4 = 4, and one quad is 4 vertices.
    device->SetBlendFunc(4, 1);
    ASSERT_EQ(device->DrawQuads(buffer.get(), 1, 1, 0), 0);
    ASSERT_EQ(store.Draws.size(), 1u);
    EXPECT_EQ(store.Draws[0].First, 4);
    EXPECT_EQ(store.Draws[0].Count, 4);
    EXPECT_EQ(store.Draws[0].State.SourceBlend, 4);
    EXPECT_EQ(store.Draws[0].State.DestBlend, 1);
    ASSERT_EQ(store.Draws[0].Vertices.size(), 4u * 24u);
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        float out[6];
        // In a stored vertex, floats 0 to 2 are x y z, float 3 the colour's bits, and floats 4 and
        // 5 u and v.
        std::memcpy(out, store.Draws[0].Vertices.data() + 24 * v, 24);
        const float base = static_cast<float>(10 * v);
        EXPECT_EQ(out[0], base + 1);
        EXPECT_EQ(out[2], base + 3);
        std::uint32_t color = 0;
        std::memcpy(&color, &out[3], 4);
        EXPECT_EQ(color, 0x11223344u + static_cast<std::uint32_t>(v)); // colours pass unchanged
        EXPECT_EQ(out[5], base + 6);
    }
}

TEST_F(ParticleBindingTest, FillFailsWithoutStoreOrLockAndDrawWithoutStoreDoesNothing) {
    auto device = MakeDevice();
    const std::vector<std::uint8_t> data(96);
    IVertexBuffer2* raw = nullptr;
    device->CreateVertexBuffer2(&raw, 4, 24, VertexXYZ | VertexDiffuse | VertexTex1, 0);
    std::unique_ptr<IVertexBuffer2> buffer(raw);
    // A failed lock makes Fill answer 1.
    m_renderer->Made.back()->FailLocks = true;
    EXPECT_EQ(buffer->Fill(data.data(), 0, 96, true), 1);

    // When the renderer makes no primitives, the device still hands out a buffer, but Fill on it
    // answers 1 and drawing it answers 0 without reaching the renderer.
    m_renderer->FailPrimitives = true;
    device->CreateVertexBuffer2(&raw, 4, 24, VertexXYZ | VertexDiffuse | VertexTex1, 0);
    std::unique_ptr<IVertexBuffer2> storeless(raw);
    ASSERT_NE(storeless, nullptr);
    EXPECT_EQ(buffer->Invalidate(), 0);
    EXPECT_EQ(storeless->Fill(data.data(), 0, 96, true), 1);
    const std::size_t calls = m_renderer->Calls.size();
    EXPECT_EQ(device->DrawQuads(storeless.get(), 0, 1, 0), 0);
    EXPECT_EQ(m_renderer->Calls.size(), calls);
}

// The colour order answers 1 by default, and 0 when the renderer's probe reports BGRA or when the
// renderer makes no primitives.
TEST_F(ParticleBindingTest, ColorOrderFollowsTheProbe) {
    EXPECT_EQ(MakeDevice()->GetColorOrder(), 1);
    m_renderer->Order = ColorOrderBGRA;
    EXPECT_EQ(MakeDevice()->GetColorOrder(), 0);
    m_renderer->FailPrimitives = true;
    EXPECT_EQ(MakeDevice()->GetColorOrder(), 0);
}

// The bitmap keeps the caller's pixel pointer and user value. The texture is made with compression
// and blank areas left, has one frame, and reads back the same 16 bytes.
TEST_F(ParticleBindingTest, TexturesFromBitmapsAndTheStageZeroTexture) {
    auto device = MakeDevice();
    const std::uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
    CBitmap* rawBitmap = nullptr;
    ASSERT_EQ(device->CreateBitmap(&rawBitmap, pixels, 2, 2, 77), 0);
    std::unique_ptr<CBitmap> bitmap(rawBitmap);
    EXPECT_EQ(bitmap->GetPixels(), pixels);
    EXPECT_EQ(bitmap->GetUser(), 77u);
    ITexture* rawTexture = nullptr;
    ASSERT_EQ(device->CreateTexture(&rawTexture, bitmap.get(), 0), 0);
    std::unique_ptr<ITexture> texture(rawTexture);
    const RefCounterPtr<Texture>& made = static_cast<impl::PyroTextureImpl*>(texture.get())->GetTexture();
    ASSERT_TRUE(made);
    EXPECT_EQ(m_renderer->TextureOptionsSeen().back(), UseCompression | LeaveBlankAreas);
    EXPECT_EQ(made->GetFrameCount(), 1);
    RefCounterPtr<Image> back;
    ASSERT_TRUE(made->ReadFrameImage(0, back, RectI(0, 0, 2, 2)));
    EXPECT_EQ(std::memcmp(back->GetPixels(), pixels, sizeof pixels), 0);

    // A texture set on any stage lands in Textures[0]; null clears it.
    device->SetTexture(3, texture.get());
    EXPECT_EQ(device->GetRenderState().Textures[0].Get(), made.Get());
    device->SetTexture(0, nullptr);
    EXPECT_FALSE(device->GetRenderState().Textures[0]);

    // A bitmap of negative size makes no texture, and still no fault.
    CBitmap negative(pixels, -3, 2, 0);
    // A bitmap of negative width still yields a texture wrapper and answers 0, but the wrapper
    // holds no texture.
    ASSERT_EQ(device->CreateTexture(&rawTexture, &negative, 0), 0);
    std::unique_ptr<ITexture> empty(rawTexture);
    EXPECT_FALSE(static_cast<impl::PyroTextureImpl*>(empty.get())->GetTexture());
}

// Origins 0, 1 and 2 seek from the start, the current point and the end: 1, then 1 + 2 = 3, then 8
// - 1 = 7. Any other origin leaves the position unchanged and is never passed to the stream.
TEST_F(ParticleBindingTest, FileReaderReadsSeeksAndSurvivesAThrowingStream) {
    RefCounterPtr<test::TextRandomAccessStream> stream = new test::TextRandomAccessStream("abcdefgh");
    impl::PyroFileIO reader(stream);
    char buffer[16] = {};
    EXPECT_EQ(reader.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    // Writing is refused and reports 0 bytes.
    EXPECT_EQ(reader.Write(buffer, 3), 0u);
    EXPECT_EQ(reader.Seek(1, 0), 1);
    EXPECT_EQ(reader.Seek(2, 1), 3);
    EXPECT_EQ(reader.Seek(-1, 2), 7);
    EXPECT_EQ(reader.Seek(5, 9), 7); // an unknown origin does not move
    EXPECT_EQ(reader.Tell(), 7);
    using Seek = test::TextRandomAccessStream::SeekCall;
    EXPECT_EQ(stream->Seeks, (std::vector<Seek>{{1, SeekFromStart}, {2, SeekFromCurrent}, {-1, SeekFromEnd}}));
    // Only one byte is left after position 7; once the stream fails its reads, Read answers 0
    // instead of letting the failure escape.
    EXPECT_EQ(reader.Read(buffer, 16), 1u);
    stream->FailReads = true;
    EXPECT_EQ(reader.Read(buffer, 16), 0u);
}

// A library error while loading arrives as an Exception naming the effect and line, and the shared
// library is gone afterwards.
TEST_F(ParticleBindingTest, LibraryErrorWhileLoadingBecomesAFrameworkExceptionAndReleasesTheLibrary) {
    RefCounterPtr<test::TextRandomAccessStream> bad = new test::TextRandomAccessStream("pyro 1\nemitter A\n rate x\n");
    try {
        RefCounterPtr<ParticleEffectsFile> file = new ParticleEffectsFile(m_renderer.Get(), bad);
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), L"Effect file \"effect\", line 3: \"x\" is not a number.");
    }
    EXPECT_EQ(impl::ParticleLibrary::PeekShared(), nullptr);

    // A stream that fails reads gives the library no bytes: an empty file.
    RefCounterPtr<test::TextRandomAccessStream> failing = new test::TextRandomAccessStream("pyro 1\n");
    // With every read failing, the library sees an empty file and construction throws.
    failing->FailReads = true;
    EXPECT_THROW(RefCounterPtr<ParticleEffectsFile>(new ParticleEffectsFile(m_renderer.Get(), failing)), Exception);
}

// Both files share the library the first one created, which is released only with the last file.
// Each file has its own emitter instances; an index with no emitter gives an empty name, and an
// unknown name throws.
TEST_F(ParticleBindingTest, FilesShareOneLibraryUntilTheLastGoes) {
    const std::string text = "pyro 1\nemitter A\n burst 1\nend\nemitter B\nend\n";
    RefCounterPtr<ParticleEffectsFile> first =
        new ParticleEffectsFile(m_renderer.Get(), new test::TextRandomAccessStream(text));
    impl::ParticleLibrary* shared = impl::ParticleLibrary::PeekShared();
    ASSERT_NE(shared, nullptr);
    RefCounterPtr<ParticleEffectsFile> second =
        new ParticleEffectsFile(m_renderer.Get(), new test::TextRandomAccessStream(text));
    EXPECT_EQ(impl::ParticleLibrary::PeekShared(), shared);
    EXPECT_EQ(first->GetEmitterCount(), 2);
    EXPECT_EQ(first->GetEmitterName(1), "B");
    EXPECT_EQ(first->GetEmitterName(2), "");
    EXPECT_NE(first->GetEmitter("A"), second->GetEmitter("A"));
    EXPECT_THROW(first->GetEmitter("C"), Exception);
    first = nullptr;
    EXPECT_EQ(impl::ParticleLibrary::PeekShared(), shared);
    second = nullptr;
    EXPECT_EQ(impl::ParticleLibrary::PeekShared(), nullptr);
}

} // namespace
} // namespace vux
