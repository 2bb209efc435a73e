// vux::ImageLoader: decoder choice, timing and logging; resource loading with the absent-image placeholder.

#include "display/media/ImageLoader.h"

#include <iomanip>
#include <new>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/ImageResourceAccess.h"
#include "core/Log.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/Stream.h"
#include "core/System.h"
#include "display/media/ImageFormatDecoderBMP.h"
#include "display/media/ImageFormatDecoderJasper.h"
#include "display/media/ImageFormatDecoderPGF.h"
#include "display/media/ImageFormatDecoderSTBI.h"

namespace vux {

namespace {

// Returns what follows the last '/' or '\', so "ui/icons\ok.png" gives "ok.png"; a name with no
// separator comes back whole, and one ending in a separator gives an empty string.
std::wstring AfterLastSeparator(const std::wstring& name) {
    const std::size_t separator = name.find_last_of(L"/\\");
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

// Returns false, leaving `image` untouched, when there is no data source or Open fails or yields a
// null stream. Otherwise `image` becomes a new empty Image before Load runs, so a decode that
// throws leaves that empty image in `image`.
bool OpenAndLoad(const std::wstring& locator, const ImageResourceAccess& access, RefCounterPtr<Image>& image) {
    if (access.dataSource == nullptr) return false;
    RefCounterPtr<InputStream> stream;
    if (!access.dataSource->Open(locator, stream) || !stream) return false;
    image = MakeRef<Image>();
    ImageLoader::Instance().Load(*stream, *image);
    return true;
}

} // namespace

ImageLoader& ImageLoader::Instance() { return SingletonHolderT<ImageLoader>::Instance(); }

// FindDecoder takes the first decoder in this list that accepts an extension, so this order
// decides which one wins when several claim the same extension.
ImageLoader::ImageLoader() {
    m_decoders.push_back(&impl::ImageFormatDecoderSTBI::Instance());
    m_decoders.push_back(&impl::ImageFormatDecoderPGF::Instance());
    m_decoders.push_back(&impl::ImageFormatDecoderBMP::Instance());
    m_decoders.push_back(&impl::ImageFormatDecoderJasper::Instance());
}

ImageLoader::~ImageLoader() {
    std::ostringstream total;
    total.imbue(std::locale::classic());
    total << std::fixed << std::setprecision(2) << m_totalLoadingTime;
    Log(LogInfo) << L"ImageLoader loading time: " << total.str() << L" s.";
}

// Only the part after the last separator is searched for a dot, so "v1.2/readme" counts as having
// no extension and throws. The match uses the lowercased extension ("PNG" becomes "png"), while
// the error message keeps its original case.
impl::ImageFormatDecoder& ImageLoader::FindDecoder(const std::wstring& streamName) {
    const std::wstring fileName = AfterLastSeparator(streamName);
    const std::size_t point = fileName.rfind(L'.');
    const std::wstring extension = point == std::wstring::npos ? std::wstring() : fileName.substr(point + 1);
    if (extension.empty())
        ThrowException(L"Image files without extensions are not supported. File name: " + streamName);
    const std::wstring lower = ToLowerWide(extension);
    for (impl::ImageFormatDecoder* decoder : m_decoders)
        if (decoder->SupportsExtension(lower)) return *decoder;
    ThrowException(L"No decoder for image format \"" + extension + L"\".");
}

// The clock starts before decoder lookup. If lookup or decoding throws, nothing is added to the
// total or logged.
void ImageLoader::Load(InputStream& stream, Image& image) {
    System& system = System::Instance();
    const double start = system.GetTime();
    const std::wstring name = stream.GetName();
    impl::ImageFormatDecoder& decoder = FindDecoder(name);
    try {
        // Only std::bad_alloc is turned into a vux::Exception; any other exception from the
        // decoder passes through unchanged.
        decoder.Decode(stream, image);
    } catch (const std::bad_alloc&) {
        // The decoder's own buffers are gone with the unwinding: the game goes on without this picture.
        ThrowException(L"Failed to load image \"" + name + L"\". Reason: not enough memory to decode it.");
    }
    image.Name = AfterLastSeparator(name);
    m_totalLoadingTime += static_cast<float>(system.GetTime() - start);
    Log(LogInfo) << L"Image loaded: " << image.Name;
}

void CreateAbsentImagePlaceholder(RefCounterPtr<Image>& image) {
    constexpr int Size = 100;
    auto placeholder = MakeRef<Image>(Size, Size, PixelL);
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            // Lit pixels are 255 and dark ones 0. The lit pixels are the frame on rows and columns
            // 0 and 99, the diagonal r == c, and the line r + c == 100, which runs from (1,99) to
            // (99,1).
            const bool lit = r == 0 || c == 0 || r == Size - 1 || c == Size - 1 || r == c || r + c == Size;
            *placeholder->GetPixelPtr(c, r) = lit ? 255 : 0;
        }
    }
    image = placeholder;
}

// The placeholder stands in only when OpenAndLoad reports a missing resource. Decoding exceptions
// propagate with no placeholder and no "absent-images" entry.
void LoadImageResource(const std::wstring& locator, const ImageResourceAccess& access, RefCounterPtr<Image>& image) {
    if (OpenAndLoad(locator, access, image)) return;
    CreateAbsentImagePlaceholder(image);
    GetLogChannel("absent-images", LogError) << MakeResourceLocator(access, locator).GetText();
}

void LoadImageResource(const std::wstring& locator, RefCounterPtr<Image>& image) {
    LoadImageResource(locator, ResourceLoader::Instance().GetImageResourceAccess(), image);
}

// Parameter order differs from LoadImageResource.
bool TryLoadImageResource(const ImageResourceAccess& access, RefCounterPtr<Image>& image, const std::wstring& locator) {
    return OpenAndLoad(locator, access, image);
}

} // namespace vux
