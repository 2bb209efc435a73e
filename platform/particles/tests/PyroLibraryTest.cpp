// The particle library on a recording device: loading, seeded emission, drawing and malformed files.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PyroParticles.h"

namespace {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

// Reads from an in-memory string. Read returns fewer bytes at the end and 0 once the text is used
// up.
class MemoryFile : public IPyroFileIO {
public:
    explicit MemoryFile(std::string text) : m_text(std::move(text)) {}
    std::uint32_t Read(void* buffer, std::uint32_t size) override {
        // m_position never passes m_text.size(), so this subtraction cannot wrap.
        const std::size_t left = m_text.size() - m_position;
        const std::size_t count = std::min<std::size_t>(size, left);
        std::memcpy(buffer, m_text.data() + m_position, count);
        m_position += count;
        return static_cast<std::uint32_t>(count);
    }
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    // Seek ignores its arguments and only reports the current position.
    std::int32_t Seek(std::int32_t, int) override { return Tell(); }
    std::int32_t Tell() override { return static_cast<std::int32_t>(m_position); }

private:
    std::string m_text;
    std::size_t m_position = 0;
};

// Keeps a copy of the pixels the library hands the device, so tests can inspect texture contents.
struct RecordingTexture : ITexture {
    int Restore() override { return 0; }
    int Invalidate() override { return 0; }
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
};

struct RecordingBuffer : IVertexBuffer2 {
    RecordingBuffer(std::uint32_t count, std::uint32_t size, std::uint32_t flags)
        : Count(count), Size(size), Flags(flags) {}
    int Restore() override { return 0; }
    int Invalidate() override { return 0; }
    // Each Fill replaces Data, so Data holds only the latest upload.
    int Fill(const void* data, std::uint32_t offset, std::uint32_t bytes, bool) override {
        Data.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
        Offset = offset;
        return 0;
    }
    std::uint32_t Count, Size, Flags;
    std::uint32_t Offset = 0;
    std::vector<std::uint8_t> Data;
};

// Logs render-state, blend, texture and draw calls as strings in Calls, so tests can compare the
// exact sequence. The colour order given at construction is what GetColorOrder reports.
class RecordingDevice : public IDevice {
public:
    explicit RecordingDevice(int colorOrder) : m_colorOrder(colorOrder) {}
    int SetRenderState(int state, std::uint32_t value) override {
        Calls.push_back("state " + std::to_string(state) + " " + std::to_string(value));
        return 0;
    }
    int SetBlendFunc(int source, int destination) override {
        Calls.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
        return 0;
    }
    // Creates nothing and returns 1. The tests expect the library to use CreateVertexBuffer2 and
    // DrawQuads instead.
    int CreateVertexBuffer(IVertexBuffer**, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {
        return 1;
    }
    int CreateVertexBuffer2(IVertexBuffer2** out, std::uint32_t count, std::uint32_t size, std::uint32_t flags,
                            std::uint32_t) override {
        // Buffers are kept in creation order, so Buffers.size() counts how many the library made.
        Buffers.push_back(new RecordingBuffer(count, size, flags));
        *out = Buffers.back();
        return 0;
    }
    int CreateIndexBuffer(void**, std::uint32_t, std::uint32_t, std::uint32_t) override { return 1; }
    int CreateTexture(ITexture** out, const CBitmap* bitmap, std::uint32_t) override {
        auto* texture = new RecordingTexture;
        texture->Width = bitmap->GetWidth();
        texture->Height = bitmap->GetHeight();
        const auto* pixels = static_cast<const std::uint8_t*>(bitmap->GetPixels());
        // Copies width × height × 4 bytes, one RGBA pixel each.
        texture->Pixels.assign(pixels, pixels + texture->Width * texture->Height * 4);
        Textures.push_back(texture);
        *out = texture;
        return 0;
    }
    int CreateBitmap(CBitmap** out, const void* pixels, int width, int height, std::uint32_t user) override {
        *out = new CBitmap(pixels, width, height, user);
        return 0;
    }
    int SetTransformMode(std::uint32_t) override { return 0; }
    int SetTexture(int, ITexture* texture) override {
        Calls.push_back(texture == nullptr ? "texture none" : "texture set");
        LastTexture = texture;
        return 0;
    }
    int DrawIndexed(void*, std::uint32_t, std::uint32_t, std::uint32_t) override { return 1; }
    int DrawQuads(IVertexBuffer2* buffer, std::uint32_t first, std::uint32_t count, std::uint32_t) override {
        Calls.push_back("draw " + std::to_string(first) + " " + std::to_string(count));
        // The cast holds because every buffer this device creates is a RecordingBuffer.
        LastBuffer = static_cast<RecordingBuffer*>(buffer);
        return 0;
    }
    // The render test runs once with 1 and once with 0 to see whether red or blue comes first in
    // the vertex colour.
    int GetColorOrder() override { return m_colorOrder; }

    std::vector<std::string> Calls;
    // Owned by the library's objects; kept here only to look at.
    std::vector<RecordingBuffer*> Buffers;
    std::vector<RecordingTexture*> Textures;
    ITexture* LastTexture = nullptr;
    RecordingBuffer* LastBuffer = nullptr;

private:
    int m_colorOrder;
};

struct LibraryDeleter {
    void operator()(IPyroParticleLibrary* library) const { DestroyParticleLibrary(library); }
};
struct FileDeleter {
    // The header requires DestroyTextures before destruction. Destroy(1) sets bit 1, which deletes
    // the file object.
    void operator()(IPyroFile* file) const {
        file->DestroyTextures();
        file->Destroy(1);
    }
};

class PyroLibraryTest : public ::testing::Test {
protected:
    // Builds a fresh device and library each call. A failed ASSERT returns only from Start, and
    // the test then goes on.
    void Start(int colorOrder = 1) {
        m_device = std::make_unique<RecordingDevice>(colorOrder);
        m_library.reset(CreateParticleLibrary(PYRO_SDK_VERSION));
        ASSERT_NE(m_library, nullptr);
        m_library->Init(m_device.get());
    }
    // The MemoryFile lives only for this call, which is enough because LoadPyroFile reads the
    // whole file during the call. A previous file is destroyed only after the new one has loaded.
    IPyroFile* Load(const std::string& text) {
        MemoryFile file(text);
        m_file.reset(m_library->LoadPyroFile(&file));
        // Textures are made once, right after loading, so the device holds them before any test
        // looks.
        m_file->CreateTextures();
        return m_file.get();
    }
    // Fewer arguments read better in the tables below.
    static void Step(IPyroParticleEmitter& emitter, float dt, bool emit) {
        // Prepare before Move, as the interface asks. The emitter's own age is passed as the time,
        // and the source stays at (100, 50, 0).
        emitter.Prepare(emitter.GetAge(), dt);
        emitter.Move(emitter.GetAge(), dt, 100.0f, 50.0f, 0.0f, emit);
    }

    // Members are destroyed in reverse order: the file first, then the library, then the device.
    // So DestroyTextures still runs against a live device.
    std::unique_ptr<RecordingDevice> m_device;
    std::unique_ptr<IPyroParticleLibrary, LibraryDeleter> m_library;
    std::unique_ptr<IPyroFile, FileDeleter> m_file;
};

const char* const Fountain = R"(pyro 1
# a small fountain
texture dot shape circle 8
emitter Fountain
  texture dot
  seed 7
  rate 50
  life 0.5 0.1
  speed 80 20
  angle 270 20
  gravity 0 200
  size 6 2
  color start 255 128 0 255
  color end 255 255 255 0
  blend 4 2
  max 100
end
emitter Second
  burst 3
end
)";

TEST_F(PyroLibraryTest, VersionOtherThanTheSdkGivesNoLibrary) {
    // Both a neighbouring version number and zero are refused.
    EXPECT_EQ(CreateParticleLibrary(0x10109), nullptr);
    EXPECT_EQ(CreateParticleLibrary(0), nullptr);
}

TEST_F(PyroLibraryTest, EmittersByNameAndIndex) {
    Start();
    IPyroFile* file = Load(Fountain);
    ASSERT_EQ(file->GetNumEmitters(), 2);
    EXPECT_EQ(file->GetNumTextures(), 1);
    EXPECT_STREQ(file->GetFileEmitter(1)->GetName(), "Second");
    // An index equal to the count is past the end, and so is -1.
    EXPECT_EQ(file->GetFileEmitter(2), nullptr);
    EXPECT_EQ(file->GetFileEmitter(-1), nullptr);
    EXPECT_EQ(file->GetFileEmitter("Fountain"), file->GetFileEmitter(0));
    try {
        file->GetFileEmitter("Missing");
        FAIL() << "no exception";
    } catch (const CPyroException& e) {
        EXPECT_STREQ(e.GetExceptionMessage(), "Effect file: no emitter named \"Missing\".");
    }
    ASSERT_EQ(m_device->Textures.size(), 1u);
    EXPECT_EQ(m_device->Textures[0]->Width, 8);
    // White with the shape in alpha: opaque centre, clear corner.
    EXPECT_EQ(m_device->Textures[0]->Pixels[(4 * 8 + 4) * 4 + 3], 255);
    EXPECT_EQ(m_device->Textures[0]->Pixels[3], 0);
}

TEST_F(PyroLibraryTest, OneSecondAtRateFiftyEmitsFiftyAndTheStateEndsAtZero) {
    Start();
    IPyroParticleEmitter& emitter = *Load(Fountain)->GetFileEmitter("Fountain");
    EXPECT_EQ(emitter.GetParticleState(), ParticlesNone);
    // Ten steps of 0.1 s at rate 50 make 1 s, which gives 50 particles.
    for (int i = 0; i < 10; ++i) Step(emitter, 0.1f, true);
    EXPECT_EQ(emitter.GetTotalEmitted(), 50);
    EXPECT_EQ(emitter.GetParticleState(), ParticlesLive);
    // Lives are at most 0.6 s: stepping on without emission empties it.
    for (int i = 0; i < 6; ++i) Step(emitter, 0.1f, false);
    EXPECT_EQ(emitter.GetLiveParticleCount(), 0);
    EXPECT_EQ(emitter.GetParticleState(), ParticlesNone);
}

TEST_F(PyroLibraryTest, SameSeedSameParticlesAndRestartRepeatsThem) {
    Start();
    IPyroParticleEmitter& emitter = *Load(Fountain)->GetFileEmitter("Fountain");
    // Each run takes the same steps and returns the bytes of the last buffer fill. After Restart
    // the seed sequence starts over, so the bytes must match.
    auto run = [&] {
        for (int i = 0; i < 5; ++i) Step(emitter, 0.1f, true);
        emitter.Render();
        return m_device->LastBuffer->Data;
    };
    const std::vector<std::uint8_t> first = run();
    emitter.Restart();
    EXPECT_EQ(emitter.GetLiveParticleCount(), 0);
    EXPECT_EQ(run(), first);
    // Checked so the equality above is not between two empty vectors.
    ASSERT_FALSE(first.empty());
}

TEST_F(PyroLibraryTest, RenderSetsBlendTextureAndDrawsOneQuadAParticle) {
    // Each pass builds its own device and library through Start, with colour order 1 and then 0.
    for (const int order : {1, 0}) {
        SCOPED_TRACE(order);
        Start(order);
        IPyroParticleEmitter& emitter = *Load(Fountain)->GetFileEmitter("Fountain");
        emitter.Render(); // nothing live: nothing drawn
        EXPECT_TRUE(m_device->Calls.empty());
        Step(emitter, 0.1f, true);
        const int live = emitter.GetLiveParticleCount();
        // One 0.1 s step at rate 50 makes 5 particles.
        ASSERT_EQ(live, 5);
        emitter.Render();
        // The expected order is render state 0 set to 1, then the file's "blend 4 2", then the
        // texture, then one draw of all live quads from 0.
        EXPECT_EQ(m_device->Calls, (std::vector<std::string>{"state 0 1", "blend 4 2", "texture set",
                                                             "draw 0 " + std::to_string(live)}));
        EXPECT_EQ(m_device->LastTexture, m_device->Textures[0]);
        ASSERT_EQ(m_device->Buffers.size(), 1u);
        const RecordingBuffer& buffer = *m_device->Buffers[0];
        EXPECT_EQ(buffer.Flags, VertexXYZ | VertexDiffuse | VertexTex1);
        // 24 bytes hold a 12-byte position, then a 4-byte colour at offset 12, then 8 bytes of
        // texture coordinates. The count of 400 is max 100 × 4 vertices.
        EXPECT_EQ(buffer.Size, 24u);
        EXPECT_EQ(buffer.Count, 400u);
        // Four vertices per particle are uploaded, so 5 particles give 480 bytes.
        ASSERT_EQ(buffer.Data.size(), static_cast<std::size_t>(live) * 4u * 24u);
        // A fresh particle has nearly the start colour (255, 128, 0): red first or blue first.
        const std::uint8_t* color = buffer.Data.data() + 12;
        // Order 1 puts red first and order 0 puts blue first. The start colour's 255 red and 0
        // blue must land in those places.
        EXPECT_EQ(color[order == 1 ? 0 : 2], 255);
        EXPECT_LE(color[order == 1 ? 2 : 0], 10);
        // The file and library are released here, before the next Start replaces the device they
        // still point to.
        m_file.reset();
        m_library.reset();
    }
}

TEST_F(PyroLibraryTest, FourthPositionFloatWidensTheVertex) {
    Start();
    IPyroParticleEmitter& emitter =
        *Load("pyro 1\nemitter W\n burst 2\n position4 1\n size 10\nend\n")->GetFileEmitter("W");
    Step(emitter, 0.1f, true);
    emitter.Render();
    ASSERT_EQ(m_device->Buffers.size(), 1u);
    // position4 adds a fourth position float: the vertex grows to 28 bytes and the colour moves to
    // offset 16.
    EXPECT_EQ(m_device->Buffers[0]->Flags, VertexXYZ | VertexXYZW | VertexDiffuse | VertexTex1);
    EXPECT_EQ(m_device->Buffers[0]->Size, 28u);
    float w = 0.0f;
    std::memcpy(&w, m_device->Buffers[0]->Data.data() + 12, 4);
    // The W float sits right after x, y, z, at offset 12.
    EXPECT_EQ(w, 1.0f);
    // The third call, after state and blend, binds no texture because emitter W names none.
    EXPECT_EQ(m_device->Calls[2], "texture none");
}

TEST_F(PyroLibraryTest, ScaleMultipliesPositionsAndSizes) {
    Start();
    IPyroParticleEmitter& emitter = *Load("pyro 1\nemitter S\n burst 1\n size 10\nend\n")->GetFileEmitter("S");
    emitter.SetScale(2.0f);
    EXPECT_EQ(emitter.GetScale(), 2.0f);
    Step(emitter, 0.1f, true); // source at (100, 50) × 2, still particle of side 20
    emitter.Render();
    float corner[2];
    std::memcpy(corner, m_device->LastBuffer->Data.data(), 8);
    // Scale 2 puts the source at (200, 100) and the side at 20, so the first corner is (200 − 10,
    // 100 − 10) = (190, 90).
    EXPECT_FLOAT_EQ(corner[0], 190.0f);
    EXPECT_FLOAT_EQ(corner[1], 90.0f);
}

TEST_F(PyroLibraryTest, DelayAndDurationBoundEmission) {
    Start();
    IPyroParticleEmitter& emitter =
        *Load("pyro 1\nemitter D\n rate 10\n delay 0.5\n duration 1\n life 10\nend\n")->GetFileEmitter("D");
    // 3 s of steps. Emission runs from 0.5 s to 1.5 s at 10 a second, which gives 10 particles.
    // Lives of 10 s keep them all alive at the end.
    for (int i = 0; i < 30; ++i) Step(emitter, 0.1f, true);
    EXPECT_EQ(emitter.GetTotalEmitted(), 10);
    EXPECT_FALSE(emitter.IsFinished()); // particles still live
}

TEST_F(PyroLibraryTest, MalformedFilesGiveTheLibrarysMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Effect file \"effect\", line 0: the file is empty."},
        {"pyro 2\n", "Effect file \"effect\", line 1: the file does not begin with \"pyro 1\"."},
        {"pyro 1\n", "Effect file \"effect\", line 1: the file has no emitter."},
        {"pyro 1\nemitter A\n rate fast\nend\n", "Effect file \"effect\", line 3: \"fast\" is not a number."},
        {"pyro 1\nemitter A\n rate -1\nend\n", "Effect file \"effect\", line 3: \"-1\" lies outside 0 .. 1e+06."},
        {"pyro 1\nemitter A\n rate 1\n", "Effect file \"effect\", line 2: emitter \"A\" lacks its \"end\"."},
        {"pyro 1\nemitter A\n texture t\nend\n", "Effect file \"effect\", line 3: no texture \"t\" before this line."},
        {"pyro 1\ntexture t rgba 1 1 ff0\n", "Effect file \"effect\", line 2: \"ff0\" is not whole hexadecimal bytes."},
        {"pyro 1\ntexture t rgba 1 1 ff00\n", "Effect file \"effect\", line 2: the pixel data ends early."},
        {"pyro 1\ntexture t rgba 1 1 ff00ff00ff\n",
         "Effect file \"effect\", line 2: more pixel data than the size needs."},
        {"pyro 1\ntexture t shape blob 8\n", "Effect file \"effect\", line 2: unknown shape \"blob\"."},
        {"pyro 1\ntexture t shape circle 4096\n", "Effect file \"effect\", line 2: \"4096\" lies outside 1 .. 1024."},
        {"pyro 1\nemitter A\n max 1.5\nend\n", "Effect file \"effect\", line 3: \"1.5\" is not a whole number."},
        {"pyro 1\nemitter A\n nan 1\nend\n", "Effect file \"effect\", line 3: unknown emitter key \"nan\"."},
        {"pyro 1\nemitter A\n rate nan\nend\n", "Effect file \"effect\", line 3: \"nan\" is not a number."},
        {"pyro 1\nemitter A\nend\nemitter A\nend\n", "Effect file \"effect\", line 4: emitter \"A\" is defined twice."},
        {"pyro 1\nsmoke\n", "Effect file \"effect\", line 2: unknown keyword \"smoke\"."},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryFile file(c.text);
        try {
            // If a malformed file loads anyway, it is destroyed before the failure is recorded.
            IPyroFile* loaded = m_library->LoadPyroFile(&file);
            loaded->Destroy(1);
            ADD_FAILURE() << "loaded";
        } catch (const CPyroException& e) {
            EXPECT_STREQ(e.GetExceptionMessage(), c.message);
        }
    }
    // The explicit length 9 keeps the NUL and \1 bytes that follow the header.
    MemoryFile binary(std::string("pyro 1\n\0\1", 9));
    EXPECT_THROW(m_library->LoadPyroFile(&binary), CPyroException);
}

// Whole-number fields are read as integers: every seed of the documented
// range exactly, nothing beyond it.
TEST_F(PyroLibraryTest, SeedsAreTakenExactlyOverTheirWholeRange) {
    const std::pair<const char*, std::uint32_t> seeds[] = {
        {"0", 0u}, {"16777217", 16777217u}, {"4294967295", 4294967295u}, {"+12", 12u}};
    Start();
    for (const auto& [text, seed] : seeds) {
        SCOPED_TRACE(text);
        IPyroFile* file = Load(std::string("pyro 1\nemitter A\n seed ") + text + "\nend\n");
        EXPECT_EQ(file->GetFileEmitter(0)->GetSeed(), seed);
    }
    const std::pair<const char*, const char*> refused[] = {
        {"4294967296", "\"4294967296\" lies outside 0 .. 4294967295."},
        {"99999999999999999999", "\"99999999999999999999\" lies outside 0 .. 4294967295."},
        {"-1", "\"-1\" lies outside 0 .. 4294967295."},
        {"1e10", "\"1e10\" is not a whole number."},
        {"2.5", "\"2.5\" is not a whole number."},
        {"seven", "\"seven\" is not a number."},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        MemoryFile file(std::string("pyro 1\nemitter A\n seed ") + text + "\nend\n");
        try {
            m_library->LoadPyroFile(&file)->Destroy(1);
            ADD_FAILURE() << "loaded";
        } catch (const CPyroException& e) {
            // Both sides are compared as std::string, so a mismatch prints both texts.
            EXPECT_EQ(std::string(e.GetExceptionMessage()), std::string("Effect file \"effect\", line 3: ") + message);
        }
    }
}

TEST_F(PyroLibraryTest, EmbeddedPixelsReachTheDeviceAsWritten) {
    Start();
    // The hex for the 2×1 texture continues on an indented second line. Its eight bytes must reach
    // the device unchanged.
    Load("pyro 1\ntexture px rgba 2 1 ff000080\n  00ff00ff\nemitter A\n texture px\nend\n");
    ASSERT_EQ(m_device->Textures.size(), 1u);
    EXPECT_EQ(m_device->Textures[0]->Pixels,
              (std::vector<std::uint8_t>{0xff, 0x00, 0x00, 0x80, 0x00, 0xff, 0x00, 0xff}));
}

} // namespace
