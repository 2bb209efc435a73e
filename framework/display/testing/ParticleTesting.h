#pragma once
// Test helpers for particle effects: an effect text as a stream, and a recording renderer whose
// primitive renderers take a chosen colour order, can fail to be made, and are remembered.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "display/testing/RecordingRenderer.h"

namespace vux::test {

// Random access over a text; records its seeks and can fail every read.
class TextRandomAccessStream : public InputRandomAccessStream {
public:
    explicit TextRandomAccessStream(std::string text) : m_text(std::move(text)) {}

    std::wstring GetName() override { return L"memory.pyro"; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_text.size()); }
    std::uint32_t GetPosition() override { return m_position; }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        if (FailReads) throw std::runtime_error("read failed");
        const std::uint32_t left = GetSize() - m_position;
        bytesRead = count < left ? count : left;
        if (bytesRead > 0) std::memcpy(buffer, m_text.data() + m_position, bytesRead);
        m_position += bytesRead;
        return bytesRead;
    }
    void Seek(std::int32_t offset, int origin) override {
        Seeks.push_back({offset, origin});
        std::int64_t base = origin == SeekFromCurrent ? m_position : origin == SeekFromEnd ? GetSize() : 0;
        base += offset;
        if (base < 0) base = 0;
        if (base > GetSize()) base = GetSize();
        m_position = static_cast<std::uint32_t>(base);
    }

    struct SeekCall {
        std::int32_t Offset;
        int Origin;
        bool operator==(const SeekCall&) const = default;
    };
    std::vector<SeekCall> Seeks;
    bool FailReads = false;

private:
    std::string m_text;
    std::uint32_t m_position = 0;
};

class ParticleTestRenderer : public RecordingRenderer {
public:
    explicit ParticleTestRenderer(Window* window) : RecordingRenderer(window), m_factory(*this) {}

    GraphicFactory& GetGraphicFactory() override { return m_factory; }

    // The order the primitive renderers report.
    ColorOrder Order = ColorOrderRGBA;
    // Primitive renderers are not made (null out) while set.
    bool FailPrimitives = false;
    // Every primitive renderer made, oldest first; valid while its holder lives.
    std::vector<RecordingPrimitiveRenderer*> Made;

private:
    class Factory : public GraphicFactory {
    public:
        explicit Factory(ParticleTestRenderer& renderer) : m_renderer(renderer) {}
        void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t format,
                                     RefCounterPtr<PrimitiveRenderer>& out) override {
            if (m_renderer.FailPrimitives) {
                out = nullptr;
                return;
            }
            auto* made = new RecordingPrimitiveRenderer(&m_renderer, capacity, stride, format, m_renderer.Order);
            out = made;
            m_renderer.Made.push_back(made);
        }
        int GetMaxTextureSize() override { return Base().GetMaxTextureSize(); }
        void GetScreenSize(int& width, int& height) override { Base().GetScreenSize(width, height); }
        void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                   RefCounterPtr<Texture>& texture) override {
            Base().CreateTextureFromRect(options, image, rect, texture);
        }
        void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                           RefCounterPtr<Texture>& texture) override {
            TextureOptionsSeen.push_back(options);
            Base().CreateTexture(options, image, frameCount, texture);
        }
        void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override {
            Base().CreateTextureRenderTarget(width, height, target);
        }
        std::vector<std::int32_t> TextureOptionsSeen;

    private:
        GraphicFactory& Base() { return m_renderer.RecordingRenderer::GetGraphicFactory(); }
        ParticleTestRenderer& m_renderer;
    };

public:
    // The options of every CreateTexture call, in order.
    const std::vector<std::int32_t>& TextureOptionsSeen() const { return m_factory.TextureOptionsSeen; }

private:
    Factory m_factory;
};

} // namespace vux::test
