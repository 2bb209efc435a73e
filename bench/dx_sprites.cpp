// Blended 64×64 sprites onto 1024×768: the Direct3D 8 back end on the software device against SDL2's own
// software renderer, upright and turned, with the ratio of the two. Both filter alike: linear against SDL's
// linear scale mode, nearest against its nearest (which is its default).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/TextureOptions.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/window/Desktop.h"

namespace {

// Both scenes draw onto a target of this size, which the monitor and window also report.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 1500;
constexpr int kSide = 64;

// Its setters do nothing, and its getters give fixed answers: no handle, the 1024×768 32-bit mode,
// windowed, active.
class BenchWindow : public vux::Window {
public:
    vux::WindowHandle GetHandle() override { return nullptr; }
    void SetMode(const vux::VideoMode&, bool) override {}
    vux::VideoMode GetMode() override { return vux::VideoMode{kWidth, kHeight, 32}; }
    bool IsFullScreen() override { return false; }
    void SetTitle(const std::wstring&) override {}
    std::wstring GetTitle() override { return L""; }
    bool IsActive() override { return true; }
    void SetSystemCursor(bool) override {}
    bool HasSystemCursor() override { return true; }
    void Hide() override {}
};

class BenchMonitor : public vux::Monitor {
public:
    int GetHandle() override { return 0; }
    std::wstring GetId() override { return L"bench"; }
    bool IsAttached() override { return true; }
    vux::VideoMode GetCurrentMode() override { return vux::VideoMode{kWidth, kHeight, 32}; }
    void GetModes(std::vector<vux::VideoMode>& modes) override { modes = {GetCurrentMode()}; }
    vux::RectI GetClientArea() override { return vux::RectI(0, 0, kWidth, kHeight); }
};

// Each monitor query returns a new BenchMonitor. Window creation returns null.
class BenchDesktop : public vux::Desktop {
public:
    vux::RefCounterPtr<vux::Monitor> GetPrimaryMonitor() override { return new BenchMonitor; }
    void GetMonitors(std::vector<vux::RefCounterPtr<vux::Monitor>>& m) override { m = {GetPrimaryMonitor()}; }
    vux::RefCounterPtr<vux::Monitor> GetMonitorOfWindow(vux::Window&) override { return GetPrimaryMonitor(); }
    vux::RefCounterPtr<vux::Window> CreateNewWindow(vux::Monitor*, const vux::VideoMode&, bool, bool,
                                                    const std::wstring&) override {
        return nullptr;
    }
    vux::RefCounterPtr<vux::Window> CreateAlienWindow(vux::WindowHandle) override { return nullptr; }
};

// The sprite: a soft disc, so that every pixel is blended.
std::vector<std::uint8_t> SpritePixels() {
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            // This is the distance from the pixel's center to the sprite's center at (32, 32),
            // half of kSide.
            const double d = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
            // Red and green ramp with x and y: the largest is 4 × 63 = 252, which still fits a
            // byte.
            p[0] = static_cast<std::uint8_t>(4 * x);
            p[1] = static_cast<std::uint8_t>(4 * y);
            p[2] = 200;
            // Alpha falls by 6 per pixel of distance and is clamped to 40..255, so no pixel is
            // opaque or fully clear. The center gives 249, d = 10 gives 195, and the corners at d
            // ≈ 44.5 give 40.
            p[3] = static_cast<std::uint8_t>(std::clamp(255.0 - d * 6.0, 40.0, 255.0));
        }
    }
    return rgba;
}

struct Placement {
    float x, y, angle;
};

std::vector<Placement> Placements() {
    std::vector<Placement> out;
    // The fixed seed gives every call the same sequence, so the DX and SDL scenes place identical
    // sprites.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // This is a linear congruential step; bits 16 to 30 give a value in 0..32767.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    for (int i = 0; i < kSprites; ++i) {
        // x lies in 0..959 and y in 0..703, so an upright sprite stays wholly on the target.
        // Angles are whole degrees in 0..359.
        const auto x = static_cast<float>(next() % (kWidth - kSide));
        const auto y = static_cast<float>(next() % (kHeight - kSide));
        out.push_back({x, y, static_cast<float>(next() % 360)});
    }
    return out;
}

// The layout must match the position, color and texture flags given to CreatePrimitiveRenderer,
// and sizeof(Vertex) is passed as the stride.
struct Vertex {
    float x, y, z;
    std::uint8_t rgba[4];
    float u, v;
};

class DxScene {
public:
    explicit DxScene(bool linear = true) {
        m_window = new BenchWindow;
        m_renderer = new vux::impl::DXRenderer(m_window.Get(), m_desktop);
        vux::RefCounterPtr<vux::Image> image = new vux::Image(kSide, kSide, vux::PixelRGBA);
        image->Pixels = SpritePixels();
        m_renderer->GetGraphicFactory().CreateTexture(vux::LeaveBlankAreas, image, 1, m_texture);
        m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(
            kSprites * 4, static_cast<int>(sizeof(Vertex)),
            vux::VertexPosition | vux::VertexColor | vux::VertexTexture0, m_primitives);
        vux::InitRenderState(linear ? vux::TextureFilterLinear : vux::TextureFilterNearest, m_state);
        m_state.Textures[0] = m_texture;
        for (const Placement& p : Placements()) {
            const float c = std::cos(p.angle * 3.14159265f / 180.0f);
            const float s = std::sin(p.angle * 3.14159265f / 180.0f);
            const float cx = p.x + kSide / 2.0f;
            const float cy = p.y + kSide / 2.0f;
            // The corners run around the sprite's center as top-left, top-right, bottom-right and
            // bottom-left with y pointing down, each paired with the texture's matching corner.
            const float corners[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                // Adding 32 moves the corner back to the placement's top-left origin: placement
                // (100, 50) spans (100, 50) to (164, 114).
                m_upright.push_back(
                    {p.x + corners[k][0] + 32, p.y + corners[k][1] + 32, 0, {255, 255, 255, 255}, uv[k][0], uv[k][1]});
                // The corner is rotated about the center. At 90°, the top-left offset (-32, -32)
                // lands at (cx + 32, cy - 32), so positive angles turn clockwise on screen, as
                // SDL's do.
                m_turned.push_back({cx + c * corners[k][0] - s * corners[k][1],
                                    cy + s * corners[k][0] + c * corners[k][1],
                                    0,
                                    {255, 255, 255, 255},
                                    uv[k][0],
                                    uv[k][1]});
            }
        }
    }
    // The render state's texture reference is dropped first, then the objects the renderer made,
    // then the renderer, while the window and desktop it was built with still exist.
    ~DxScene() {
        m_state = vux::RenderState();
        m_primitives = nullptr;
        m_texture = nullptr;
        m_renderer = nullptr;
    }

    void Frame(bool turned) {
        // The chosen set is copied every frame, so PrepareVertices only ever receives the copy and
        // the precomputed sets stay unchanged; the copy's cost is part of each timed frame.
        std::vector<Vertex> vertices = turned ? m_turned : m_upright;
        m_renderer->BeginFrame();
        m_renderer->Clear(vux::Color(30, 40, 60));
        m_primitives->PrepareVertices(vertices.data(), static_cast<int>(vertices.size()), vux::ColorOrderRGBA);
        void* store = m_primitives->LockVertices(0, static_cast<int>(vertices.size()), false);
        // This fills all 6000 vertices, 6000 × sizeof(Vertex) bytes, into the locked store.
        std::memcpy(store, vertices.data(), vertices.size() * sizeof(Vertex));
        m_primitives->UnlockVertices();
        m_primitives->DrawQuads(0, static_cast<int>(vertices.size()), m_state);
        m_renderer->EndDrawing();
        m_renderer->Present();
    }

private:
    // Declared first, so it is destroyed last, after the renderer that was given a reference to
    // it.
    BenchDesktop m_desktop;
    vux::RefCounterPtr<BenchWindow> m_window;
    vux::RefCounterPtr<vux::impl::DXRenderer> m_renderer;
    vux::RefCounterPtr<vux::Texture> m_texture;
    vux::RefCounterPtr<vux::PrimitiveRenderer> m_primitives;
    vux::RenderState m_state;
    std::vector<Vertex> m_upright;
    std::vector<Vertex> m_turned;
};

class SdlScene {
public:
    explicit SdlScene(bool linear = true) {
        // The software renderer draws into this memory surface, with no window.
        m_target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        std::vector<std::uint8_t> pixels = SpritePixels();
        SDL_Surface* sprite =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ABGR8888);
        m_texture = SDL_CreateTextureFromSurface(m_renderer, sprite);
        SDL_FreeSurface(sprite);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        // The filter follows the DX scene's choice: linear or nearest.
        SDL_SetTextureScaleMode(m_texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // This is the same clear color as the DX frame.
        SDL_SetRenderDrawColor(m_renderer, 30, 40, 60, 255);
        m_placements = Placements();
    }
    ~SdlScene() {
        SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
    }

    void Frame(bool turned) {
        SDL_RenderClear(m_renderer);
        for (const Placement& p : m_placements) {
            // It has the same top-left corner and 64-pixel size as the DX scene's upright quad.
            const SDL_FRect rect{p.x, p.y, static_cast<float>(kSide), static_cast<float>(kSide)};
            if (turned) {
                // A null center rotates about the rectangle's middle, as the DX quads are turned.
                SDL_RenderCopyExF(m_renderer, m_texture, nullptr, &rect, p.angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(m_renderer, m_texture, nullptr, &rect);
            }
        }
        SDL_RenderPresent(m_renderer);
    }

private:
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<Placement> m_placements;
};

// The scene is built before the loop, so setup is untimed. Items count sprites, 1500 per frame.
template <class Scene>
void Sprites(benchmark::State& state, bool turned) {
    Scene scene;
    for (auto _ : state) scene.Frame(turned);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DxSprites(benchmark::State& state) { Sprites<DxScene>(state, false); }
void BM_SdlSprites(benchmark::State& state) { Sprites<SdlScene>(state, false); }
void BM_DxTurnedSprites(benchmark::State& state) { Sprites<DxScene>(state, true); }
void BM_SdlTurnedSprites(benchmark::State& state) { Sprites<SdlScene>(state, true); }

// Both renderers in one run: sprites per second of each and their ratio; arguments: turned, linear.
void BM_SpriteRatio(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    const bool linear = state.range(1) != 0;
    DxScene dx(linear);
    SdlScene sdl(linear);
    using Clock = std::chrono::steady_clock;
    double dxSeconds = 0.0;
    double sdlSeconds = 0.0;
    // Each iteration draws one DX frame and then one SDL frame. The benchmark's time covers both,
    // while the steady clock splits them.
    for (auto _ : state) {
        auto t0 = Clock::now();
        dx.Frame(turned);
        auto t1 = Clock::now();
        sdl.Frame(turned);
        auto t2 = Clock::now();
        dxSeconds += std::chrono::duration<double>(t1 - t0).count();
        sdlSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double sprites = static_cast<double>(state.iterations()) * kSprites;
    // For example, 100 iterations draw 150000 sprites, and 1.5 DX seconds give 100000 sprites per
    // second.
    state.counters["dx_sprites_per_s"] = sprites / dxSeconds;
    state.counters["sdl_sprites_per_s"] = sprites / sdlSeconds;
    // A value above 1 means DX is faster: 3 SDL seconds against 1.5 DX seconds gives 2.
    state.counters["dx_over_sdl"] = sdlSeconds / dxSeconds;
}

} // namespace

BENCHMARK(BM_DxSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxTurnedSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlTurnedSprites)->Unit(benchmark::kMillisecond);
// All four combinations of turned and linear are run.
BENCHMARK(BM_SpriteRatio)
    ->ArgNames({"turned", "linear"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
