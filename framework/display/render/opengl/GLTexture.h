#pragma once
// vux::impl::GLTexture: one OpenGL texture object per texture page.

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/render/Texture.h"
#include "display/render/TextureLayout.h"
#include "display/render/opengl/GLPixelFormats.h"
#include "display/render/opengl/TextureTargetInfo.h"

namespace vux::impl {

class GLRenderer;

class GLTexture : public Texture {
public:
    // Frames cut from an image strip (`frameCount` frames side by side).
    GLTexture(GLRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, int frameCount);
    // One frame of a rectangle of the image.
    GLTexture(GLRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect);
    // One page without content, for render targets.
    GLTexture(GLRenderer* renderer, int width, int height, ImagePixelType pixelType);
    ~GLTexture() override;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;

    int GetFrameCount() override { return static_cast<int>(m_layout.Frames.size()); }
    void GetFrameSize(int& width, int& height, int frame) override;
    void GetFrameRect(RectI& rect, int frame) override;
    void GetName(std::wstring& name) override { name = m_name; }
    void GetMemoryInfo(TextureMemoryInfo& info) override { info = m_memoryInfo; }
    // Every page gets the residency (p + 32768) / 65535 of the stored priority p.
    void SetPriority(int priority, bool raiseOnly) override;
    int GetPriority() override { return m_priority.Get(); }
    bool UpdateFrameImage(int frame, const Image& image) override;
    bool ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) override;
    bool GetPixelType(ImagePixelType& pixelType) override;
    void GetPageSize(int& width, int& height, int frame) override;

    // Binds the frame's page to the texture's target on the active unit.
    void BindFrame(int frame);
    const TextureTargetInfo& GetTargetInfo() const { return m_targetInfo; }
    const std::vector<GLuint>& GetTextureNames() const { return m_names; }
    bool IsPriorityUnset() const { return m_priorityUnset; }

private:
    void CreateFromLayout(const RefCounterPtr<Image>& image);
    // The texture object of one page; throws, leaving nothing of it behind.
    GLuint CreatePageObject(int pageIndex, const TexturePage& page);
    void DeleteObjects() noexcept;
    void ComputeMemoryInfo();
    const TextureFrame* Frame(int frame) const;
    void SetUnpackState(int rowLength);

    std::int32_t m_options = 0;
    RefCounterPtr<GLRenderer> m_renderer;
    ImagePixelType m_pixelType = PixelRGBA;
    GLPixelFormat m_format;
    TextureTargetInfo m_targetInfo;
    TextureLayout m_layout;
    std::vector<GLuint> m_names;
    std::wstring m_name;
    TextureMemoryInfo m_memoryInfo;
    bool m_priorityUnset = true;
    TexturePriority m_priority;
};

} // namespace vux::impl
