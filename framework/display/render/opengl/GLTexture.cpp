// OpenGL textures: page uploads, memory report, priorities, frame updates and read-back.

#include "display/render/opengl/GLTexture.h"

#include <algorithm>
#include <sstream>

#include "core/Exception.h"
#include "core/Log.h"
#include "display/render/TextureLayout.h"
#include "display/render/TextureOptions.h"
#include "display/render/opengl/GLErrors.h"
#include "display/render/opengl/GLRenderer.h"

namespace vux::impl {

namespace {

// Throws when no format exists for the pixel type, or when the format's client bytes per pixel
// differ from what the image holds. CompressionWorks counts as true when nonzero.
GLPixelFormat FormatFor(ImagePixelType pixelType, bool useCompression, const TextureTargetInfo& info) {
    GLPixelFormat format;
    // PixelUndefined stands for RGBA but its images hold 2 bytes a pixel:
    // OpenGL would read past them.
    if (!GetPixelFormat(pixelType, useCompression, info.CompressionWorks != 0, format) ||
        ClientBytesPerPixel(format) != Image::BytesPerPixel(pixelType)) {
        std::wostringstream message;
        message << L"Failed to create OpenGL texture, pixel type " << static_cast<int>(pixelType)
                << L" cannot be uploaded.";
        ThrowException(message);
    }
    return format;
}

} // namespace

GLTexture::GLTexture(GLRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, int frameCount)
    : m_options(options), m_renderer(renderer), m_pixelType(image->PixelType) {
    // UseCompression picks the compressed target's info; the layout is then bounded by the
    // factory's maximum size and by whether that target takes sizes that are not powers of two.
    m_targetInfo = m_renderer->GetTargetInfo((options & UseCompression) != 0);
    m_format = FormatFor(m_pixelType, (options & UseCompression) != 0, m_targetInfo);
    LayoutOptions layout;
    layout.MaxTextureSize = m_renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_targetInfo.NonPowerOfTwo;
    layout.Options = options;
    LayoutFramePages(layout, image, frameCount, m_layout);
    CreateFromLayout(image);
}

GLTexture::GLTexture(GLRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect)
    : m_options(options), m_renderer(renderer), m_pixelType(image->PixelType) {
    m_targetInfo = m_renderer->GetTargetInfo((options & UseCompression) != 0);
    m_format = FormatFor(m_pixelType, (options & UseCompression) != 0, m_targetInfo);
    LayoutOptions layout;
    layout.MaxTextureSize = m_renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_targetInfo.NonPowerOfTwo;
    layout.Options = options;
    // As above, but a single frame is laid out from rect.
    LayoutFrame(layout, image, rect, m_layout);
    CreateFromLayout(image);
}

// Made for texture render targets: never compressed, and only the first page of the layout gets an
// object. The null data leaves its contents undefined until something is copied in.
GLTexture::GLTexture(GLRenderer* renderer, int width, int height, ImagePixelType pixelType)
    : m_renderer(renderer), m_pixelType(pixelType) {
    m_targetInfo = m_renderer->GetTargetInfo(false);
    m_format = FormatFor(m_pixelType, false, m_targetInfo);
    LayoutOptions layout;
    layout.MaxTextureSize = m_renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_targetInfo.NonPowerOfTwo;
    LayoutEmpty(layout, width, height, m_layout);
    m_renderer->MakeCurrent();
    const RectI page = m_layout.Pages.front().PageRect;
    ClearGLErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(m_targetInfo.Target, name);
    glTexImage2D(m_targetInfo.Target, 0, m_format.InternalFormat, page.Width(), page.Height(), 0, m_format.Format,
                 m_format.Type, nullptr);
    // On an error the name just generated is deleted before throwing, so no object outlives the
    // failure.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        std::wostringstream message;
        message << L"Failed to create uninitialized OpenGL texture, error: " << error << L". " << L"Texture size: "
                << page.Width() << L", " << page.Height() << L".";
        ThrowException(message);
    }
    m_names.push_back(name);
    m_name = L"RenderTarget";
    ComputeMemoryInfo();
    m_renderer->OnTextureCreated(*this);
}

GLTexture::~GLTexture() {
    // The renderer hears of the destruction while the page objects still exist.
    m_renderer->OnTextureDestroyed(*this);
    DeleteObjects();
}

void GLTexture::CreateFromLayout(const RefCounterPtr<Image>& image) {
    m_renderer->MakeCurrent();
    // If any page fails, the pages made so far are deleted and the exception goes on. Page images
    // are released, and the renderer is told of the texture, only after every upload succeeds.
    try {
        for (std::size_t i = 0; i < m_layout.Pages.size(); ++i)
            m_names.push_back(CreatePageObject(static_cast<int>(i), m_layout.Pages[i]));
    } catch (...) {
        DeleteObjects();
        throw;
    }
    ReleasePageImages(m_layout);
    m_name = image->Name;
    ComputeMemoryInfo();
    m_renderer->OnTextureCreated(*this);
}

GLuint GLTexture::CreatePageObject(int pageIndex, const TexturePage& page) {
    const int width = page.PageRect.Width();
    const int height = page.PageRect.Height();
    ClearGLErrors();
    // Both size checks run before a name is generated, so a failing check leaves no object to
    // delete.
    if (!m_targetInfo.NonPowerOfTwo && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) {
        std::wostringstream message;
        message << L"Failed to create OpenGL texture, it is not power of two (" << width << L"x" << height << L").";
        ThrowException(message);
    }
    const int maxSize = m_renderer->QueryMaxTextureSize();
    if (maxSize < width || maxSize < height) {
        std::wostringstream message;
        message << L"Failed to create OpenGL texture, image size is too big (" << width << L"x" << height << L").";
        ThrowException(message);
    }
    const Image& source = *page.PageImage;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(m_targetInfo.Target, name);
    // The page is a window of the source image: rows are as long as the image's.
    SetUnpackState(source.Width);
    glTexImage2D(m_targetInfo.Target, 0, m_format.InternalFormat, width, height, 0, m_format.Format, m_format.Type,
                 source.GetPixelPtr(page.PageRect.left, page.PageRect.top));
    GLenum error = glGetError();
    // The hook can report an error for a chosen page, but only when OpenGL itself reported none.
    if (error == GL_NO_ERROR && m_renderer->GetHooks().PageUploadError)
        error = m_renderer->GetHooks().PageUploadError(pageIndex);
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        std::wostringstream message;
        message << L"Failed to create OpenGL texture, error: " << error << L".";
        ThrowException(message);
    }
    return name;
}

// Used from the destructor and the error path; with no objects it returns without touching the
// context.
void GLTexture::DeleteObjects() noexcept {
    if (m_names.empty()) return;
    m_renderer->MakeCurrent();
    glDeleteTextures(static_cast<GLsizei>(m_names.size()), m_names.data());
    m_names.clear();
}

void GLTexture::SetUnpackState(int rowLength) {
    // Rows are not padded: 5 pixels of 3 bytes make 15-byte rows, which an alignment of 4 would
    // misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

void GLTexture::ComputeMemoryInfo() {
    m_memoryInfo = TextureMemoryInfo();
    for (const GLuint name : m_names) {
        glBindTexture(m_targetInfo.Target, name);
        GLint compressed = GL_FALSE;
        GLint internalFormat = 0;
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(m_targetInfo.Target, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
        glGetTexLevelParameteriv(m_targetInfo.Target, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        glGetTexLevelParameteriv(m_targetInfo.Target, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(m_targetInfo.Target, 0, GL_TEXTURE_HEIGHT, &height);
        std::int32_t bytes = 0;
        // A compressed page counts the driver's compressed size.
        if (compressed == GL_TRUE) {
            GLint compressedSize = 0;
            glGetTexLevelParameteriv(m_targetInfo.Target, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB, &compressedSize);
            bytes = compressedSize;
            m_memoryInfo.Compressed = 1;
            m_memoryInfo.BytesPerTexel = 0;
        }
        // When a page is not compressed, or its compressed size reads 0, bytes per texel times
        // area is used: 256 by 256 at 4 bytes gives 262144.
        if (bytes == 0) {
            m_memoryInfo.BytesPerTexel = BytesPerTexel(internalFormat);
            bytes = m_memoryInfo.BytesPerTexel * width * height;
        }
        m_memoryInfo.Bytes += bytes;
        m_memoryInfo.PageSizes.emplace_back(width, height);
    }
    m_memoryInfo.SourceBytesPerPixel = TextureMemoryInfo::SourceBytesFor(m_pixelType);
}

const TextureFrame* GLTexture::Frame(int frame) const {
    // Null for any frame index outside the layout; callers turn that into a zero size, an empty
    // rect, or a failure.
    if (frame < 0 || frame >= static_cast<int>(m_layout.Frames.size())) return nullptr;
    return &m_layout.Frames[static_cast<std::size_t>(frame)];
}

void GLTexture::GetFrameSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    width = f ? f->SourceRect.Width() : 0;
    height = f ? f->SourceRect.Height() : 0;
}

void GLTexture::GetFrameRect(RectI& rect, int frame) {
    const TextureFrame* f = Frame(frame);
    rect = f ? f->FrameRect : RectI();
}

void GLTexture::GetPageSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    const RectI page = f ? m_layout.Pages[static_cast<std::size_t>(f->PageIndex)].PageRect : RectI();
    width = page.Width();
    height = page.Height();
}

bool GLTexture::GetPixelType(ImagePixelType& pixelType) {
    pixelType = m_pixelType;
    return true;
}

void GLTexture::BindFrame(int frame) {
    const TextureFrame* f = Frame(frame);
    // An unknown frame binds nothing and leaves the previous binding in place.
    if (f == nullptr) return;
    glBindTexture(m_targetInfo.Target, m_names[static_cast<std::size_t>(f->PageIndex)]);
}

void GLTexture::SetPriority(int priority, bool raiseOnly) {
    m_priority.Set(priority, raiseOnly);
    // A priority of -32768 gives 0, 32767 gives 1, and 0 gives 32768 / 65535, about 0.5; every
    // page gets the same value.
    const GLclampf residency = static_cast<GLclampf>(m_priority.Get() + 32768) / 65535.0f;
    const std::vector<GLclampf> priorities(m_names.size(), residency);
    m_renderer->MakeCurrent();
    glPrioritizeTextures(static_cast<GLsizei>(m_names.size()), m_names.data(), priorities.data());
    m_priorityUnset = false;
}

bool GLTexture::UpdateFrameImage(int frame, const Image& image) {
    const TextureFrame* f = Frame(frame);
    // The image must have the texture's pixel type and exactly the frame's size, and must hold
    // pixels.
    if (f == nullptr || image.PixelType != m_pixelType || image.Width != f->SourceRect.Width() ||
        image.Height != f->SourceRect.Height() || image.GetPixels() == nullptr)
        return false;
    m_renderer->MakeCurrent();
    ClearGLErrors();
    BindFrame(frame);
    SetUnpackState(image.Width);
    glTexSubImage2D(m_targetInfo.Target, 0, f->SourceRect.left, f->SourceRect.top, image.Width, image.Height,
                    m_format.Format, m_format.Type, image.GetPixels());
    // Failure is logged and reported as false, not thrown.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log(LogError) << L"Failed to update OpenGL texture, error: " << error << L".";
        return false;
    }
    return true;
}

bool GLTexture::ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) {
    const TextureFrame* f = Frame(frame);
    if (f == nullptr) return false;
    const RectI page = m_layout.Pages[static_cast<std::size_t>(f->PageIndex)].PageRect;
    const RectI pageArea(0, 0, page.Width(), page.Height());
    RectI wanted = f->SourceRect;
    // An all-zero rect means the whole frame; any other rect counts from the frame's corner, so
    // rect 0, 0, 32, 32 on a frame at 64, 0 asks for 64, 0, 96, 32 of the page.
    if (rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0) {
        wanted = rect;
        wanted.Offset(f->SourceRect.left, f->SourceRect.top);
    }
    RectI clipped;
    // A request wholly outside the page reads nothing and returns false.
    if (!RectI::Intersect(wanted, pageArea, &clipped)) return false;

    RefCounterPtr<Image> pageImage = new Image(page.Width(), page.Height(), m_pixelType);
    m_renderer->MakeCurrent();
    ClearGLErrors();
    BindFrame(frame);
    // Tightly packed rows, so the page image's layout matches what OpenGL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glGetTexImage(m_targetInfo.Target, 0, m_format.Format, m_format.Type, pageImage->GetPixels());
    if (glGetError() != GL_NO_ERROR) return false;
    // When the request covers the whole page, the page image is handed over without another copy.
    if (clipped.left == 0 && clipped.top == 0 && clipped.right == page.Width() && clipped.bottom == page.Height()) {
        image = pageImage;
        return true;
    }
    RefCounterPtr<Image> part = new Image(clipped.Width(), clipped.Height(), m_pixelType);
    Image::CopyRect(clipped, *part, *pageImage, 0, 0);
    image = part;
    return true;
}

} // namespace vux::impl
