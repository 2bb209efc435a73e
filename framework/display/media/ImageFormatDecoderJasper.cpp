// JPEG 2000 through OpenJPEG: a memory stream over the file's bytes, the
// colour space and opacity mapped to the pixel types, components interleaved.

#include "display/media/ImageFormatDecoderJasper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <openjpeg.h>

#include "core/Exception.h"
#include "core/Stream.h"
#include "core/StreamUtil.h"
#include "display/image/Image.h"
#include "display/media/ImageSizeLimit.h"
#include "display/media/Jpeg2000Limits.h"

namespace vux::impl {

namespace {

// The whole file in memory. Position is the next byte handed to OpenJPEG and stays within 0..Size.
struct MemorySource {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Position = 0;
};

// Read callback. At the end it returns (OPJ_SIZE_T)-1, not 0, which OpenJPEG takes as end of
// stream. For example, with Size 100 and Position 90, a count of 64 gives 10 bytes, and the next
// call gives -1.
OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T count, void* user) {
    auto& source = *static_cast<MemorySource*>(user);
    const std::size_t left = source.Size - source.Position;
    if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t take = std::min<std::size_t>(count, left);
    std::memcpy(buffer, source.Data + source.Position, take);
    source.Position += take;
    return take;
}

// Skip callback. It returns how far Position really moved: at 90 of 100, a count of 30 lands on
// 100 and returns 10, and a negative count moves back no further than 0.
OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user) {
    auto& source = *static_cast<MemorySource*>(user);
    const auto position = static_cast<OPJ_OFF_T>(source.Position);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(position + count, 0, static_cast<OPJ_OFF_T>(source.Size));
    source.Position = static_cast<std::size_t>(target);
    return target - position;
}

// Seek callback, with an absolute offset. An offset equal to Size is accepted. A negative offset
// or one past Size is refused, and Position stays where it was.
OPJ_BOOL SeekMemory(OPJ_OFF_T offset, void* user) {
    auto& source = *static_cast<MemorySource*>(user);
    if (offset < 0 || static_cast<std::size_t>(offset) > source.Size) return OPJ_FALSE;
    source.Position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

// The library's messages would go to standard error; the exception says enough.
void Quiet(const char* /*message*/, void* /*user*/) {}

// The components as OpenJPEG's header holds them.
std::vector<Jpeg2000ComponentSize> ComponentSizes(const opj_image_t& header) {
    // One entry per component, in OpenJPEG's component order.
    std::vector<Jpeg2000ComponentSize> sizes(header.numcomps);
    for (OPJ_UINT32 i = 0; i < header.numcomps; ++i) sizes[i] = {header.comps[i].w, header.comps[i].h};
    return sizes;
}

// Each OpenJPEG object is owned by a unique_ptr, so it is destroyed on every exit, including the
// exceptions thrown in Decode.
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

} // namespace

ImageFormatDecoderJasper& ImageFormatDecoderJasper::Instance() {
    return SingletonHolderT<ImageFormatDecoderJasper>::Instance();
}

bool ImageFormatDecoderJasper::SupportsExtension(const std::wstring& extension) {
    // A bare codestream goes by any of its three common names.
    return extension == L"jp2" || extension == L"jpc" || extension == L"j2c" || extension == L"j2k";
}

void ImageFormatDecoderJasper::Decode(InputStream& stream, Image& image) {
    const std::wstring name = stream.GetName();
    const std::wstring dataFailure = L"Failed to load image data \"" + name + L"\".";
    std::vector<std::uint8_t> bytes;
    // Reading the whole file first lets the container be sniffed and the structure checked on the
    // same bytes the callbacks later serve.
    ReadStreamBytes(stream, stream.GetSize(), bytes);

    MemorySource source{bytes.data(), bytes.size(), 0};
    std::unique_ptr<opj_stream_t, StreamDeleter> input(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!input) ThrowException(L"Failed to open image file \"" + name + L".\"");
    // The source lives in this frame and is declared before the stream, so it outlasts the stream.
    // The null free function leaves it unfreed by OpenJPEG.
    opj_stream_set_user_data(input.get(), &source, nullptr);
    opj_stream_set_user_data_length(input.get(), bytes.size());
    opj_stream_set_read_function(input.get(), &ReadMemory);
    opj_stream_set_skip_function(input.get(), &SkipMemory);
    opj_stream_set_seek_function(input.get(), &SeekMemory);

    // The container picks the codec: JP2 boxes need OPJ_CODEC_JP2, and any other container found
    // is decoded as a bare codestream. None refuses the file before any codec is made.
    const Jpeg2000Container container = FindJpeg2000Container(bytes);
    if (container == Jpeg2000Container::None) ThrowException(dataFailure);
    const OPJ_CODEC_FORMAT format = container == Jpeg2000Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
    // Bounded before the library reads the header, which makes a structure for every tile and component.
    CheckJpeg2000File(name, bytes);
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
    if (!codec) ThrowException(dataFailure);
    opj_set_info_handler(codec.get(), &Quiet, nullptr);
    opj_set_warning_handler(codec.get(), &Quiet, nullptr);
    opj_set_error_handler(codec.get(), &Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) ThrowException(dataFailure);

    opj_image_t* header = nullptr;
    // A header left by a failed read is not owned yet, so it is destroyed here by hand.
    if (!opj_read_header(input.get(), codec.get(), &header)) {
        if (header) opj_image_destroy(header);
        ThrowException(dataFailure);
    }
    std::unique_ptr<opj_image_t, ImageDeleter> decoded(header);
    // Bounded before the library allocates the planes.
    const long long width = static_cast<long long>(decoded->x1) - decoded->x0;
    const long long height = static_cast<long long>(decoded->y1) - decoded->y0;
    CheckImageSize(name, width, height);
    CheckJpeg2000HeaderComponents(name, ComponentSizes(*decoded));
    if (!opj_decode(codec.get(), input.get(), decoded.get()) || !opj_end_decompress(codec.get(), input.get()))
        ThrowException(dataFailure);

    // Opacity comes from the file's channel definitions; colour components
    // are the others in order. A bare codestream has no colour space: its
    // component count decides, as for grey and RGB files.
    std::vector<int> colour;
    int opacity = -1;
    // Only the first opacity component counts, and later ones are dropped. For example, alpha
    // flags 0,0,0,1,1 give colour {0,1,2} and opacity 3.
    for (OPJ_UINT32 i = 0; i < decoded->numcomps; ++i) {
        if (decoded->comps[i].alpha != 0 && opacity < 0)
            opacity = static_cast<int>(i);
        else if (decoded->comps[i].alpha == 0)
            colour.push_back(static_cast<int>(i));
    }
    OPJ_COLOR_SPACE space = decoded->color_space;
    // Three or more colour components are read as sRGB, one or two as grey. With none, the space
    // stays unspecified and is refused below.
    if (space == OPJ_CLRSPC_UNSPECIFIED) {
        if (colour.size() >= 3)
            space = OPJ_CLRSPC_SRGB;
        else if (!colour.empty())
            space = OPJ_CLRSPC_GRAY;
    }
    ImagePixelType pixelType = PixelL;
    std::vector<int> chosen;
    const bool hasOpacity = opacity >= 0;
    // Grey takes the first colour component and sRGB the first three; extra colour components are
    // ignored. Any other colour space, such as CMYK or YCC, is refused.
    if (space == OPJ_CLRSPC_GRAY && !colour.empty()) {
        pixelType = hasOpacity ? PixelLA : PixelL;
        chosen.push_back(colour[0]);
    } else if (space == OPJ_CLRSPC_SRGB && colour.size() >= 3) {
        pixelType = hasOpacity ? PixelRGBA : PixelRGB;
        chosen.assign(colour.begin(), colour.begin() + 3);
    } else {
        ThrowException(L"Failed to load image data \"" + name + L"\". Unsupported number of components.");
    }
    // Opacity goes last, matching the LA and RGBA byte order.
    if (hasOpacity) chosen.push_back(opacity);

    // Narrowed only after CheckImageSize has seen the size.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Components the conversion below does not handle are named as such;
    // only what contradicts the header is corrupt.
    std::wstring unsupported;
    bool corrupt = false;
    // The loop stops at the first unsupported component. A corrupt one earlier does not stop it,
    // so a later unsupported component still decides the message.
    for (int index : chosen) {
        const opj_image_comp_t& comp = decoded->comps[index];
        if (comp.dx != 1 || comp.dy != 1) {
            unsupported = L"Unsupported sub-sampled component (one sample in " + std::to_wstring(comp.dx) +
                          L" columns and " + std::to_wstring(comp.dy) + L" rows).";
        } else if (comp.prec > 8) {
            unsupported = L"Unsupported sample depth: " + std::to_wstring(comp.prec) + L" bits, 8 at most.";
        } else if (comp.sgnd != 0) {
            unsupported = L"Unsupported signed samples.";
        } else if (comp.w != static_cast<OPJ_UINT32>(w) || comp.h != static_cast<OPJ_UINT32>(h) ||
                   comp.data == nullptr) {
            corrupt = true;
        }
        if (!unsupported.empty()) break;
    }
    if (!unsupported.empty()) {
        // The image is set to 0 by 0 of the chosen type before throwing.
        image.Set(0, 0, pixelType);
        ThrowException(L"Failed to load image data \"" + name + L"\". " + unsupported);
    }
    if (corrupt) {
        image.Set(0, 0, pixelType);
        ThrowException(L"Failed to load image data \"" + name + L"\". Corrupted image data.");
    }
    // Component c of pixel p goes to byte p * stride + c; in RGBA, stride is 4, so the opacity of
    // pixel 2 lands on byte 11. Masking to 8 bits keeps each sample whole, since the checks above
    // admit only unsigned components of at most 8 bits.
    image.Set(w, h, pixelType);
    const std::size_t stride = chosen.size();
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t c = 0; c < stride; ++c) {
        const OPJ_INT32* samples = decoded->comps[chosen[c]].data;
        for (std::size_t p = 0; p < count; ++p)
            image.Pixels[p * stride + c] = static_cast<std::uint8_t>(samples[p] & 0xFF);
    }
}

void ImageFormatDecoderJasper::DecompressImage(Image& /*image*/) {
    RaiseInvalidArgument(L"ImageFormatDecoderJasper::DecompressImage");
}

} // namespace vux::impl
