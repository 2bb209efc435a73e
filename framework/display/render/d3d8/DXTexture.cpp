// Textures of the Direct3D 8 back end: pages created and loaded on the device, updated and read back.
#include "display/render/d3d8/DXTexture.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "D3DX8.h"
#include "Direct3DDevice8.h"
#include "PixelFormats.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "display/render/TextureLayout.h"
#include "display/render/TextureOptions.h"
#include "display/render/d3d8/DXError.h"
#include "display/render/d3d8/DXFormats.h"
#include "display/render/d3d8/DXRenderer.h"

namespace vux::impl {

namespace {

// Exchanges the first and third byte of each pixel: the image's red-first order against the device's.
void SwapFirstAndThird(std::uint8_t* pixels, std::size_t pixelCount, int bytesPerPixel) {
    // Expects at least three bytes per pixel. Trace: a 4-byte pixel R,G,B,A becomes B,G,R,A, and
    // calling it again restores the order.
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::swap(pixels[i * static_cast<std::size_t>(bytesPerPixel)],
                  pixels[i * static_cast<std::size_t>(bytesPerPixel) + 2]);
    }
}

// Textures asked to be compressed are, where the device offers the block formats; elsewhere they keep their
// pixels as given (the page layout stays that of a compressed texture).
bool Compresses(const DXRenderer& renderer, std::int32_t options) {
    // Compression needs both the option and block formats offered by the device.
    return (options & UseCompression) != 0 && renderer.UsesBlockFormats();
}

void Warn(const wchar_t* text) { Log(LogWarning) << text; }

// Device formats holding the image's bytes with only red and blue exchanged (and, without alpha, the fourth
// byte set): the page is written straight into the locked surface.
bool IsByteOrderFormat(D3DFORMAT format, ImagePixelType pixelType) {
    // True only when the device format is what the pixel type loads as, is one of the three
    // 8-bit-per-channel RGB formats, and has the same byte size per pixel as the image, so each
    // row can be copied and swapped in place.
    return format == DXSourceFormat(pixelType) &&
           (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R8G8B8) &&
           static_cast<UINT>(Image::BytesPerPixel(pixelType)) == d3d8soft::BytesPerUnit(format);
}

// One pass from the image's rows into the surface in the device's byte order; the image is never changed.
void LoadPageRows(IDirect3DSurface8& surface, const Image& pageImage, const RectI& pageRect, D3DFORMAT format,
                  const std::wstring& failed) {
    const int bpp = Image::BytesPerPixel(pageImage.PixelType);
    const std::size_t width = static_cast<std::size_t>(pageRect.Width());
    const std::size_t rowBytes = width * static_cast<std::size_t>(bpp);
    const RECT area{0, 0, pageRect.Width(), pageRect.Height()};
    D3DLOCKED_RECT locked;
    const HRESULT hr = surface.LockRect(&locked, &area, 0);
    if (FAILED(hr)) ThrowDXError(failed, hr);
    for (int y = 0; y < pageRect.Height(); ++y) {
        // Rows advance by the surface pitch, which can be larger than the row's byte count.
        auto* row = static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
        std::memcpy(row, pageImage.GetPixelPtr(pageRect.left, pageRect.top + y), rowBytes);
        // The copy already sits in the locked surface, so the swap changes only the device's bytes
        // and never the image's.
        SwapFirstAndThird(row, width, bpp);
        if (format == D3DFMT_X8R8G8B8) {
            // The unused fourth byte of X8R8G8B8 is set to 0xFF in each pixel.
            for (std::size_t x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
        }
    }
    surface.UnlockRect();
}

} // namespace

DXTexture::DXTexture(DXRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, int frameCount)
    : m_options(options), m_renderer(renderer) {
    // Compressed textures need the unconditional non-power-of-two cap, while the others also
    // accept the conditional one.
    m_nonPowerOfTwo =
        Compresses(*renderer, options) ? renderer->IsNonPowerOfTwo() : renderer->IsNonPowerOfTwoConditional();
    LayoutOptions layout;
    layout.MaxTextureSize = renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_nonPowerOfTwo ? 1 : 0;
    layout.Options = options;
    // The layout splits the frames into pages within the maximum texture size; Build then makes
    // one device texture for each page.
    LayoutFramePages(layout, image, frameCount, m_layout);
    Build(options, image);
}

DXTexture::DXTexture(DXRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect)
    : m_options(options), m_renderer(renderer) {
    m_nonPowerOfTwo =
        Compresses(*renderer, options) ? renderer->IsNonPowerOfTwo() : renderer->IsNonPowerOfTwoConditional();
    LayoutOptions layout;
    layout.MaxTextureSize = renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_nonPowerOfTwo ? 1 : 0;
    layout.Options = options;
    // Same as the frame-count constructor, but lays out a single frame cut from the image by rect.
    LayoutFrame(layout, image, rect, m_layout);
    Build(options, image);
}

DXTexture::DXTexture(DXRenderer* renderer, int width, int height, ImagePixelType pixelType) : m_renderer(renderer) {
    // Here compression follows the pixel type rather than the options, which stay at their
    // default.
    const bool compressed = pixelType == PixelDXT1 || pixelType == PixelDXT3 || pixelType == PixelDXT5;
    m_nonPowerOfTwo = compressed ? renderer->IsNonPowerOfTwo() : renderer->IsNonPowerOfTwoConditional();
    LayoutOptions layout;
    layout.MaxTextureSize = renderer->GetGraphicFactory().GetMaxTextureSize();
    layout.NonPowerOfTwo = m_nonPowerOfTwo ? 1 : 0;
    LayoutEmpty(layout, width, height, m_layout);
    const RectI& page = m_layout.Pages[0].PageRect;
    UINT w = static_cast<UINT>(page.Width());
    UINT h = static_cast<UINT>(page.Height());
    UINT levels = 1;
    D3DFORMAT format = DXDeviceFormat(pixelType, compressed);
    IDirect3DDevice8& device = renderer->GetDevice();
    // The check may change w, h, levels and format to what the device supports, and the texture is
    // created with those changed values.
    HRESULT hr = D3DXCheckTextureRequirements(&device, &w, &h, &levels, 0, &format, D3DPOOL_MANAGED);
    std::shared_ptr<IDirect3DTexture8> texture;
    // Creation is attempted only after a successful check; a failure in either throws.
    if (SUCCEEDED(hr)) hr = device.CreateTexture(w, h, levels, 0, format, D3DPOOL_MANAGED, &texture);
    if (FAILED(hr)) ThrowDXError(L"Failed to create DX8 texture.", hr);
    m_pages.push_back(texture);
    // Build is not called here, so m_counted stays false and the renderer never hears of this
    // texture.
    ApplyPriority();
}

DXTexture::~DXTexture() {
    // Only textures that announced their creation report their destruction, so the renderer's
    // count stays balanced.
    if (m_counted) m_renderer->OnTextureDestroyed(*this);
}

void DXTexture::Build(std::int32_t options, const RefCounterPtr<Image>& image) {
    m_name = image->Name;
    const bool compressed = Compresses(*m_renderer, options);
    // A page that fails lets go of those made before it as the texture unwinds.
    for (const TexturePage& page : m_layout.Pages) {
        // Pages are pushed in layout order, so a frame's page index also indexes m_pages.
        m_pages.push_back(CreatePageTexture(page.PageImage.Get(), page.PageRect, compressed, image->PixelType));
    }
    // The page images are let go of once every page has been uploaded.
    ReleasePageImages(m_layout);
    m_memoryInfo = TextureMemoryInfo();
    for (const auto& texture : m_pages) {
        D3DSURFACE_DESC desc;
        // Pages whose description cannot be read are left out of the memory totals.
        if (FAILED(texture->GetLevelDesc(0, &desc))) continue;
        m_memoryInfo.Bytes += static_cast<std::int32_t>(desc.Size);
        m_memoryInfo.PageSizes.emplace_back(static_cast<std::int32_t>(desc.Width),
                                            static_cast<std::int32_t>(desc.Height));
        // Compressed and BytesPerTexel are set again for each page, so the last page's values
        // remain. Trace: a 256x256 A8R8G8B8 page of 262144 bytes gives 4 bytes per texel.
        m_memoryInfo.Compressed = DXIsCompressedFormat(desc.Format) ? 1 : 0;
        m_memoryInfo.BytesPerTexel =
            m_memoryInfo.Compressed ? 0 : static_cast<std::int32_t>(desc.Size / desc.Width / desc.Height);
    }
    m_memoryInfo.SourceBytesPerPixel = TextureMemoryInfo::SourceBytesFor(image->PixelType);
    ApplyPriority();
    // Set before notifying, so the destructor's report matches this one.
    m_counted = true;
    m_renderer->OnTextureCreated(*this);
}

std::shared_ptr<IDirect3DTexture8> DXTexture::CreatePageTexture(const Image* pageImage, const RectI& pageRect,
                                                                bool compressed, ImagePixelType pixelType) {
    const int w = pageRect.Width();
    const int h = pageRect.Height();
    // Trace: without non-power-of-two support, a 300x256 page throws and a 256x256 page passes.
    if (!m_nonPowerOfTwo && (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))) {
        std::wostringstream message;
        message << L"Failed to create DX8 texture: " << m_name << L". It is not power of two (" << w << L"x" << h
                << L").";
        ThrowException(message);
    }
    // Block-compressed pages are made of 4x4 blocks, so both sides must be multiples of 4.
    if (compressed && (w % 4 != 0 || h % 4 != 0)) {
        std::wostringstream message;
        message << L"Failed to create compressed DX8 texture: " << m_name
                << L". Its width or height is not divisible by 4 (" << w << L"x" << h << L").";
        ThrowException(message);
    }
    IDirect3DDevice8& device = m_renderer->GetDevice();
    UINT tw = static_cast<UINT>(w);
    UINT th = static_cast<UINT>(h);
    UINT levels = 1;
    D3DFORMAT format = DXDeviceFormat(pixelType, compressed);
    const std::wstring failed = L"Failed to create DX8 texture: " + m_name + L".";
    // For compressed pages, the checked and possibly enlarged size is used; other pages go back to
    // their exact size, while keeping the checked format and level count.
    HRESULT hr = D3DXCheckTextureRequirements(&device, &tw, &th, &levels, 0, &format, D3DPOOL_MANAGED);
    if (FAILED(hr)) ThrowDXError(failed, hr);
    if (!compressed) {
        tw = static_cast<UINT>(w);
        th = static_cast<UINT>(h);
    }
    std::shared_ptr<IDirect3DTexture8> texture;
    hr = device.CreateTexture(tw, th, levels, 0, format, D3DPOOL_MANAGED, &texture);
    if (FAILED(hr)) ThrowDXError(failed, hr);
    std::shared_ptr<IDirect3DSurface8> surface;
    hr = texture->GetSurfaceLevel(0, &surface);
    if (FAILED(hr)) ThrowDXError(failed, hr);
    // Without a page image, the texture is returned empty.
    if (pageImage == nullptr) return texture;

    // The page goes through a copy in the device's byte order: the caller's image (which the graphic cache
    // may keep) is never changed, whatever fails.
    const int bpp = Image::BytesPerPixel(pixelType);
    const std::wstring loadFailed = L"Failed to load image into the DX8 texture: " + m_name + L".";
    // Before reading, the page rectangle must lie inside the image and the pixel buffer must hold
    // the whole image at this pixel size; otherwise the load fails as an invalid call.
    if (bpp == 0 || pageRect.left < 0 || pageRect.top < 0 || pageRect.right > pageImage->Width ||
        pageRect.bottom > pageImage->Height ||
        pageImage->Pixels.size() < static_cast<std::size_t>(pageImage->Width) *
                                       static_cast<std::size_t>(pageImage->Height) * static_cast<std::size_t>(bpp)) {
        ThrowDXError(loadFailed, D3DERR_INVALIDCALL);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp);
    // Direct path: rows go straight into the locked surface, with no scratch buffer and no format
    // conversion.
    if (!compressed && IsByteOrderFormat(format, pixelType)) {
        LoadPageRows(*surface, *pageImage, pageRect, format, loadFailed);
        return texture;
    }
    // A tightly packed copy of the page, rowBytes per row, so the image's own pixels are left as
    // they are.
    std::vector<std::uint8_t> scratch(rowBytes * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(scratch.data() + static_cast<std::size_t>(y) * rowBytes,
                    pageImage->GetPixelPtr(pageRect.left, pageRect.top + y), rowBytes);
    }
    // Only pixel types that need their red and blue exchanged are swapped.
    if (DXSwapsRedBlue(pixelType))
        SwapFirstAndThird(scratch.data(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h), bpp);
    const RECT destination{0, 0, w, h};
    const RECT source{0, 0, w, h};
    // D3DX converts the scratch rows from the pixel type's source format into the surface format,
    // with the default filter.
    hr = D3DXLoadSurfaceFromMemory(surface.get(), nullptr, &destination, scratch.data(), DXSourceFormat(pixelType),
                                   static_cast<UINT>(rowBytes), nullptr, &source, D3DX_DEFAULT, 0);
    if (FAILED(hr)) ThrowDXError(loadFailed, hr);
    return texture;
}

const TextureFrame* DXTexture::Frame(int frame) const {
    // Out-of-range frames give null, which each caller treats as a missing frame.
    if (frame < 0 || frame >= static_cast<int>(m_layout.Frames.size())) return nullptr;
    return &m_layout.Frames[static_cast<std::size_t>(frame)];
}

void DXTexture::GetFrameSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    // An unknown frame reports 0x0.
    width = f ? f->SourceRect.Width() : 0;
    height = f ? f->SourceRect.Height() : 0;
}

void DXTexture::GetFrameRect(RectI& rect, int frame) {
    const TextureFrame* f = Frame(frame);
    rect = f ? f->FrameRect : RectI();
}

void DXTexture::GetPageSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    const RectI page = f ? m_layout.Pages[static_cast<std::size_t>(f->PageIndex)].PageRect : RectI();
    width = page.Width();
    height = page.Height();
}

std::shared_ptr<IDirect3DTexture8> DXTexture::GetPageTexture(int frame) const {
    const TextureFrame* f = Frame(frame);
    // Null when the frame is unknown or its page index lies outside the created pages.
    if (f == nullptr || f->PageIndex < 0 || static_cast<std::size_t>(f->PageIndex) >= m_pages.size()) return nullptr;
    return m_pages[static_cast<std::size_t>(f->PageIndex)];
}

void DXTexture::ApplyPriority() {
    const int stored = m_priority.Get();
    // The signed priority is moved up by 32768 into the device's unsigned range: -100 gives 32668
    // and 0 gives 32768.
    for (const auto& page : m_pages) page->SetPriority(static_cast<DWORD>(stored + 32768));
}

void DXTexture::SetPriority(int priority, bool raiseOnly) {
    m_priority.Set(priority, raiseOnly);
    ApplyPriority();
    // Non-negative priorities also preload every page onto the device.
    if (m_priority.Get() >= 0) {
        for (const auto& page : m_pages) page->PreLoad();
    }
    // Marks the priority as explicitly set once it has been applied.
    m_priorityUnset = false;
}

bool DXTexture::UpdateFrameImage(int frame, const Image& image) {
    const TextureFrame* f = Frame(frame);
    if (f == nullptr) return false;
    // The new image must match the frame's source size exactly, and a mismatch fails with a
    // warning.
    if (image.Width != f->SourceRect.Width() || image.Height != f->SourceRect.Height()) {
        Warn(L"UpdateTextureImage(): size differ.");
        return false;
    }
    std::shared_ptr<IDirect3DTexture8> texture = GetPageTexture(frame);
    if (!texture) {
        Warn(L"UpdateTextureImage(): GetDXTexture() failed.");
        return false;
    }
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc))) {
        Warn(L"UpdateTextureImage(): pTexture->GetLevelDesc() failed.");
        return false;
    }
    const D3DFORMAT imageFormat = DXSourceFormat(image.PixelType);
    const int bpp = Image::BytesPerPixel(image.PixelType);
    // The image must already be in the texture's own device format; nothing is converted here.
    if (desc.Format != imageFormat || bpp == 0) {
        Log(LogWarning) << L"UpdateTextureImage(): formats differ: texture format=" << static_cast<DWORD>(desc.Format)
                        << L", new image format=" << static_cast<DWORD>(imageFormat);
        return false;
    }
    const RECT area{0, 0, image.Width, image.Height};
    D3DLOCKED_RECT locked;
    // The image-sized area is locked from the page's top-left corner, discarding its old contents.
    if (FAILED(texture->LockRect(0, &locked, &area, D3DLOCK_DISCARD))) {
        Warn(L"UpdateTextureImage(): failed to lock rect.");
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(bpp);
    // One row buffer is reused for every row, so the swap happens in the copy and never in the
    // caller's image.
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < image.Height; ++y) {
        std::memcpy(row.data(), image.GetPixelPtr(0, y), rowBytes);
        if (DXSwapsRedBlue(image.PixelType)) SwapFirstAndThird(row.data(), static_cast<std::size_t>(image.Width), bpp);
        // Destination rows advance by the locked pitch.
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                    row.data(), rowBytes);
    }
    texture->UnlockRect(0);
    return true;
}

bool DXTexture::ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) {
    const TextureFrame* f = Frame(frame);
    std::shared_ptr<IDirect3DTexture8> texture = GetPageTexture(frame);
    std::shared_ptr<IDirect3DSurface8> surface;
    // A missing page texture takes the same logging path as a failed surface lookup.
    const HRESULT levelResult = texture ? texture->GetSurfaceLevel(0, &surface) : D3DERR_INVALIDCALL;
    if (f == nullptr || FAILED(levelResult)) {
        LogDXError(L"DXTexture::GetTextureImage, pSource->GetSurfaceLevel.", levelResult);
        return false;
    }
    D3DSURFACE_DESC desc;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr)) {
        LogDXError(L"DXTexture::GetTextureImage, pSourceSurface->GetDesc.", hr);
        return false;
    }
    // Only pages in the managed pool are read back.
    if (desc.Pool != D3DPOOL_MANAGED) {
        LogDXError(L"DXTexture::GetTextureImage, Pool is not D3DPOOL_MANAGED.", D3DERR_INVALIDCALL);
        return false;
    }
    const RectI content = f->SourceRect;
    RectI copy = content;
    // An all-zero rect means the whole frame; any other rect is taken relative to the frame and
    // clipped to it. Trace: content (64,0)-(128,64) with rect (10,10)-(100,30) gives
    // (74,10)-(164,30), clipped to (74,10)-(128,30).
    if (!(rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)) {
        RectI::Intersect(RectI(rect.left + content.left, rect.top + content.top, rect.right + content.left,
                               rect.bottom + content.top),
                         content, &copy);
    }
    if (copy.IsEmpty()) {
        LogDXError(L"DXTexture::GetTextureImage, CopySubRect is empty.", D3DERR_INVALIDCALL);
        return false;
    }
    Log(LogInfo) << L"DXTexture::GetTextureImage Pixel Type: " << static_cast<DWORD>(desc.Format);
    const ImagePixelType pixelType = DXReadBackPixelType(desc.Format);
    RefCounterPtr<Image> result = new Image(copy.Width(), copy.Height(), pixelType);
    const int bpp = Image::BytesPerPixel(pixelType);
    const std::size_t rowBytes = static_cast<std::size_t>(copy.Width()) * static_cast<std::size_t>(bpp);
    // Formats without an image type of the same layout (compressed, A4L4) are converted, not copied raw.
    const bool raw = desc.Format == D3DFMT_A8R8G8B8 || DXReadBackPixelType(desc.Format) != PixelRGBA;
    // The raw path locks only the area being copied, while the decoding path locks the whole
    // surface with a null rectangle.
    const RECT area = raw ? RECT{copy.left, copy.top, copy.right, copy.bottom} : RECT{0, 0, 0, 0};
    D3DLOCKED_RECT locked;
    hr = surface->LockRect(&locked, raw ? &area : nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        LogDXError(L"DXTexture::GetTextureImage, pSourceSurface->LockRect.", hr);
        return false;
    }
    if (raw) {
        for (int y = 0; y < copy.Height(); ++y) {
            std::memcpy(result->GetPixelPtr(0, y),
                        static_cast<const std::uint8_t*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                        rowBytes);
        }
    } else {
        // The whole surface is decoded into one 32-bit value per texel, desc.Width values to a
        // row, before the area is cut out.
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(desc.Width) * desc.Height);
        const auto* bits = static_cast<const BYTE*>(locked.pBits);
        if (DXIsCompressedFormat(desc.Format)) {
            d3d8soft::DecodeBlocks(desc.Format, bits, desc.Width, desc.Height, argb.data(), desc.Width);
        } else {
            for (UINT y = 0; y < desc.Height; ++y) {
                d3d8soft::ReadRow(desc.Format, bits + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                                  argb.data() + static_cast<std::size_t>(y) * desc.Width, desc.Width);
            }
        }
        for (int y = 0; y < copy.Height(); ++y) {
            // Rows of the decoded buffer are desc.Width values long, so the area starts at
            // copy.left within row copy.top + y.
            const std::uint32_t* from = argb.data() + static_cast<std::size_t>(copy.top + y) * desc.Width + copy.left;
            std::memcpy(result->GetPixelPtr(0, y), from, rowBytes); // blue first, as the device keeps it
        }
    }
    surface->UnlockRect();
    // Pixel types that need it get their red and blue exchanged back into the image's order.
    if (DXSwapsRedBlue(pixelType)) {
        SwapFirstAndThird(result->GetPixels(),
                          static_cast<std::size_t>(copy.Width()) * static_cast<std::size_t>(copy.Height()), bpp);
    }
    result->Name = m_name;
    image = result;
    return true;
}

bool DXTexture::GetPixelType(ImagePixelType& pixelType) {
    D3DSURFACE_DESC desc;
    // The pixel type comes from the first page alone; a texture with no pages logs an invalid call
    // and returns false.
    const HRESULT hr = m_pages.empty() ? D3DERR_INVALIDCALL : m_pages[0]->GetLevelDesc(0, &desc);
    if (FAILED(hr)) {
        LogDXError(L"DXTexture::GetTextureImage, pSourceSurface->GetDesc.", hr);
        return false;
    }
    pixelType = DXReadBackPixelType(desc.Format);
    return true;
}

} // namespace vux::impl
