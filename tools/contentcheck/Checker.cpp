// Checking references: pictures and strips, fonts, effects files and emitters, videos, layouts, texts and events.

#include "Checker.h"

#include <memory>
#include <utility>

#include "PyroParticles.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLocator.h"
#include "core/SettingsLoader.h"
#include "core/StreamUtil.h"
#include "core/TextTable.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDescription.h"
#include "display/media/ImageLoader.h"
#include "display/media/OggReader.h"
#include "display/media/TheoraDecoder.h"
#include "display/particles/PyroFileIO.h"

namespace ContentCheck {

namespace {

// Every wide text that goes into a problem or a report passes through here as UTF-8, so failures
// can be compared and joined as plain std::string.
std::string Narrow(const std::wstring& text) { return vux::WideToUtf8(text); }

// Formats a size as width, "x", height: Size(64, 32) gives "64x32".
std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Lets a std::unique_ptr hand the particle library back through DestroyParticleLibrary, so the
// library is released even when loading the effects file throws.
struct LibraryDeleter {
    void operator()(PyroParticles::IPyroParticleLibrary* library) const { DestroyParticleLibrary(library); }
};

// Reads the whole stream, GetSize() bytes, into a byte string; the bytes are left undecoded, and
// the caller converts them from UTF-8.
std::string ReadAll(vux::InputStream& stream) {
    std::vector<std::uint8_t> bytes;
    vux::ReadStreamBytes(stream, stream.GetSize(), bytes);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Only a reference to the data folder is kept, so the DataFolder must outlive the Checker; the
// sound archives are moved in and owned.
Checker::Checker(DataFolder& data, SoundArchives sounds) : m_data(data), m_sounds(std::move(sounds)) {}

// Results are cached per language plus lowercased locator, so "Gfx/A" and "gfx/a" in one language
// share one decode, while each language decodes its own copy. The returned reference points into a
// std::map, whose elements stay put on later inserts, so callers may hold it across further
// Picture calls.
const Checker::Outcome& Checker::Picture(const std::wstring& locator, const std::wstring& language) {
    const std::wstring key = language + L":" + vux::ToLowerWide(locator);
    const auto found = m_pictures.find(key);
    if (found != m_pictures.end()) return found->second;
    Outcome outcome;
    try {
        vux::RefCounterPtr<vux::Image> image;
        // The exact text "missing" matters: PictureProblems compares against it to let optional
        // pictures be absent.
        if (!vux::IsValidLocatorText(locator))
            outcome.Problem = "not a valid resource locator";
        else if (!vux::TryLoadImageResource(m_data.GetImageAccess(language), image, locator) || !image)
            outcome.Problem = "missing";
        else {
            outcome.Width = image->Width;
            outcome.Height = image->Height;
        }
    } catch (const vux::Exception& error) {
        // A decode failure is cached like a success, so a broken picture is tried once and gives
        // the same problem to every request.
        outcome.Problem = "does not decode: " + Narrow(error.GetMessage());
    }
    return m_pictures.emplace(key, std::move(outcome)).first->second;
}

// Fonts are keyed by lowercased name only and always read in the first language, so one result
// serves every language.
const Checker::Outcome& Checker::Font(const std::wstring& name) {
    const std::wstring key = vux::ToLowerWide(name);
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    Outcome outcome;
    const std::wstring path = vux::impl::BitmapFontImplManager::NormalizeFontPath(name);
    const std::wstring language = m_data.GetLanguages().front();
    try {
        vux::RefCounterPtr<vux::InputStream> stream;
        // A font needs a description file, the normalized path plus ".txt"; without it no further
        // stage runs.
        if (!m_data.GetSource(language).Open(path + L".txt", stream) || !stream) {
            outcome.Problem = "no description " + Narrow(path) + ".txt";
        } else {
            const std::string bytes = ReadAll(*stream);
            std::vector<vux::BitmapGlyph> glyphs;
            std::int64_t failPosition = 0;
            // The glyph picture lives beside the description with "_" before the last path part:
            // "fonts/big" gives "fonts/_big".
            const std::size_t slash = path.find_last_of(L'/');
            const std::wstring strip = path.substr(0, slash) + L"/_" + path.substr(slash + 1);
            vux::RefCounterPtr<vux::Image> image;
            vux::BitmapFontPages pages;
            std::size_t failedGlyph = 0;
            // The three stages run in order (parse the description, load the glyph picture, repack
            // the glyphs into it) and the first one that fails names the problem.
            if (!vux::ParseBitmapFontDescription(vux::Utf8ToWide(bytes), glyphs, failPosition))
                outcome.Problem = "description does not parse at character " + std::to_string(failPosition);
            else if (!vux::TryLoadImageResource(m_data.GetImageAccess(language), image, strip) || !image)
                outcome.Problem = "no glyph picture " + Narrow(strip);
            else if (!vux::RepackBitmapFontStrip(*image, glyphs, pages, failedGlyph))
                outcome.Problem = "glyph " + std::to_string(failedGlyph) + " does not fit the glyph picture";
        }
    } catch (const vux::Exception& error) {
        outcome.Problem = "does not load: " + Narrow(error.GetMessage());
    }
    return m_fonts.emplace(key, std::move(outcome)).first->second;
}

// Effects files are keyed by lowercased locator and opened in the first language; on success the
// outcome carries the emitter names, in file order, for Emitter requests.
const Checker::Outcome& Checker::EffectsFile(const std::wstring& locator) {
    const std::wstring key = vux::ToLowerWide(locator);
    const auto found = m_effects.find(key);
    if (found != m_effects.end()) return found->second;
    Outcome outcome;
    try {
        vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
        // An invalid locator and a file that does not open both give "missing".
        if (!vux::IsValidLocatorText(locator) ||
            !m_data.GetSource(m_data.GetLanguages().front()).OpenRandomAccess(locator, stream) || !stream) {
            outcome.Problem = "missing";
        } else {
            // A fresh library per file; the deleter releases it when this block ends, after the
            // loaded file has been destroyed below.
            const std::unique_ptr<PyroParticles::IPyroParticleLibrary, LibraryDeleter> library(
                CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION));
            // The adapter wraps the random-access stream for the particle library and must live
            // while LoadPyroFile reads from it.
            vux::impl::PyroFileIO file(stream);
            PyroParticles::IPyroFile* effects = library->LoadPyroFile(&file);
            for (int i = 0; i < effects->GetNumEmitters(); ++i)
                outcome.Emitters.push_back(effects->GetFileEmitter(i)->GetName());
            effects->Destroy(1);
        }
    } catch (const PyroParticles::CPyroException& error) {
        outcome.Problem = std::string("does not load: ") + error.GetExceptionMessage();
    } catch (const vux::Exception& error) {
        outcome.Problem = "does not load: " + Narrow(error.GetMessage());
    }
    return m_effects.emplace(key, std::move(outcome)).first->second;
}

// A video counts as good only when its Ogg headers hold a Theora stream and at least one frame
// decodes; the frame size is taken from the Theora decoder after that frame.
const Checker::Outcome& Checker::Video(const std::wstring& locator) {
    const std::wstring key = vux::ToLowerWide(locator);
    const auto found = m_videos.find(key);
    if (found != m_videos.end()) return found->second;
    Outcome outcome;
    try {
        vux::RefCounterPtr<vux::InputRandomAccessStream> stream;
        if (!vux::IsValidLocatorText(locator) ||
            !m_data.GetSource(m_data.GetLanguages().front()).OpenRandomAccess(locator, stream) || !stream) {
            outcome.Problem = "missing";
        } else {
            vux::OggReader reader;
            reader.Open(stream);
            // Short-circuiting keeps GetTheora from being asked before the headers were read.
            if (!reader.ReadHeaders() || reader.GetTheora() == nullptr)
                outcome.Problem = "has no Theora picture stream";
            else if (!reader.ReadNextVideoFrame())
                outcome.Problem = "has no picture";
            else {
                outcome.Width = reader.GetTheora()->GetFrameWidth();
                outcome.Height = reader.GetTheora()->GetFrameHeight();
            }
        }
    } catch (const vux::Exception& error) {
        outcome.Problem = "does not decode: " + Narrow(error.GetMessage());
    }
    return m_videos.emplace(key, std::move(outcome)).first->second;
}

// Checks a picture in each language it resolves differently in: every language for a "{lng}"
// locator, else only the first.
std::vector<std::string> Checker::PictureProblems(const Request& request) {
    std::vector<std::string> problems;
    for (const std::wstring& language : m_data.LanguagesOf(request.Name)) {
        // The " [XX]" language tag is added only when several languages are checked, so
        // single-language problems read bare.
        const std::string in = m_data.LanguagesOf(request.Name).size() > 1 ? " [" + Narrow(language) + "]" : "";
        const Outcome& picture = Picture(request.Name, language);
        if (!picture.Problem.empty()) {
            // Optional only forgives absence: a picture that is there but fails to decode is still
            // reported. Either way there is no size to check further.
            if (!(request.Optional && picture.Problem == "missing")) problems.push_back(picture.Problem + in);
            continue;
        }
        // A frame count of zero or less means a single frame.
        const int frames = request.Frames > 0 ? request.Frames : 1;
        // The strip width must split evenly: 300 pixels with 4 frames gives 75 per frame, while
        // 302 gives "302 pixels wide do not hold 4 frames".
        if (picture.Width % frames != 0) {
            problems.push_back(std::to_string(picture.Width) + " pixels wide do not hold " + std::to_string(frames) +
                               " frames" + in);
            continue;
        }
        const int frameWidth = picture.Width / frames;
        // The expected size is compared against one frame's width and the full picture height.
        if (request.FrameSize &&
            (frameWidth != request.FrameSize->Width || picture.Height != request.FrameSize->Height))
            problems.push_back("frame is " + Size(frameWidth, picture.Height) + ", expected " +
                               Size(request.FrameSize->Width, request.FrameSize->Height) + in);
        // The anchor may sit on the far edge: in a 75x40 frame, 75,40 passes and 76,40 fails.
        if (request.Anchor && (request.Anchor->Width < 0 || request.Anchor->Width > frameWidth ||
                               request.Anchor->Height < 0 || request.Anchor->Height > picture.Height))
            problems.push_back("anchor " + std::to_string(request.Anchor->Width) + "," +
                               std::to_string(request.Anchor->Height) + " lies outside the " +
                               Size(frameWidth, picture.Height) + " frame" + in);
        // Compares this picture's frame with another picture in the same language, split into its
        // own frame count; when that other picture has a problem, no comparison is made.
        if (!request.SameFrameSizeAs.empty()) {
            const Outcome& normal = Picture(request.SameFrameSizeAs, language);
            const int normalFrames = request.SameFrameSizeFrames > 0 ? request.SameFrameSizeFrames : 1;
            if (normal.Problem.empty() &&
                (normal.Width / normalFrames != frameWidth || normal.Height != picture.Height))
                problems.push_back("frame is " + Size(frameWidth, picture.Height) + ", but " +
                                   Narrow(request.SameFrameSizeAs) + " has " +
                                   Size(normal.Width / normalFrames, normal.Height) + in);
        }
    }
    return problems;
}

// The name splits at its first slash into table area and text id: "project/Buildings/Mill" looks
// up id "Buildings/Mill" in area "project"; without a slash the whole name is the area and the id
// is empty.
std::vector<std::string> Checker::TextProblems(const Request& request) {
    const std::size_t slash = request.Name.find(L'/');
    const std::wstring area = slash == std::wstring::npos ? request.Name : request.Name.substr(0, slash);
    const std::wstring id = slash == std::wstring::npos ? std::wstring() : request.Name.substr(slash + 1);
    std::vector<std::string> missing;
    for (const std::wstring& language : m_data.GetLanguages()) {
        try {
            // found starts true, so only a lookup that reports false counts as missing in that
            // language.
            bool found = true;
            vux::LookupText(m_data.GetTexts(language).GetTable(area), id, &found);
            if (!found) missing.push_back(Narrow(language));
        } catch (const vux::Exception& error) {
            // A table that fails to load ends the whole check with this one problem, dropping any
            // languages already found missing.
            return {"no text table for the area \"" + Narrow(area) + "\": " + Narrow(error.GetMessage())};
        }
    }
    if (missing.empty()) return {};
    // All missing languages go into one line: id "Mill" missing in EN and DE gives: shows "?Mill?"
    // in EN DE.
    std::string line = "shows \"?" + Narrow(id) + "?\" in";
    for (const std::string& language : missing) line += " " + language;
    return {line};
}

// Turns one request into its problem lines. Picture and Text requests can yield several; every
// other kind yields at most one.
std::vector<std::string> Checker::Problems(const Request& request) {
    const std::wstring language = m_data.GetLanguages().front();
    switch (request.Kind) {
    case ResourceKind::Picture:
        return PictureProblems(request);
    case ResourceKind::Font: {
        const Outcome& font = Font(request.Name);
        if (font.Problem.empty()) return {};
        return {font.Problem};
    }
    case ResourceKind::EffectsFile: {
        const Outcome& file = EffectsFile(request.Name);
        if (file.Problem.empty()) return {};
        return {file.Problem};
    }
    case ResourceKind::Emitter: {
        // A broken effects file is reported under the emitter too, with its own problem appended:
        // "its effects file fx/a.pyro missing".
        const Outcome& file = EffectsFile(request.EffectsFile);
        if (!file.Problem.empty()) return {"its effects file " + Narrow(request.EffectsFile) + " " + file.Problem};
        // An empty emitter name asks only that the file holds at least one emitter.
        if (request.Name.empty()) {
            if (file.Emitters.empty()) return {"the effects file " + Narrow(request.EffectsFile) + " has no emitter"};
            return {};
        }
        // Emitter names are compared as UTF-8, exactly and case-sensitively.
        for (const std::string& name : file.Emitters)
            if (name == Narrow(request.Name)) return {};
        return {"not in " + Narrow(request.EffectsFile)};
    }
    case ResourceKind::Video: {
        const Outcome& video = Video(request.Name);
        if (video.Problem.empty()) return {};
        return {video.Problem};
    }
    case ResourceKind::Movie:
        if (m_data.Exists(request.Name, language)) return {};
        return {"missing"};
    case ResourceKind::Layout: {
        vux::RefCounterPtr<vux::SettingsNode> node;
        try {
            // Layouts are read through the settings cache of the first language; a load error
            // gives its message, and a false result gives "missing".
            if (vux::TryLoadSettingsNode(m_data.GetSettingsCache(), request.Name, node)) return {};
        } catch (const vux::Exception& error) {
            return {"does not load: " + Narrow(error.GetMessage())};
        }
        return {"missing"};
    }
    case ResourceKind::Text:
        return TextProblems(request);
    case ResourceKind::SoundEvent:
        if (m_sounds.HasEvent(Narrow(request.Name))) return {};
        // An empty archive list is told apart, so a data directory without sound archives does not
        // read as many separate missing events.
        if (m_sounds.Files.empty()) return {"missing (the data directory holds no sound archive)"};
        return {"missing from every sound archive"};
    case ResourceKind::Description:
        // A read error set while scanning the descriptions wins, so a broken description reports
        // that text and is not tested for existence.
        if (!request.ReadError.empty()) return {Narrow(request.ReadError)};
        if (m_data.Exists(request.Name, language)) return {};
        return {"missing"};
    }
    return {};
}

void Checker::Check(const RequestList& requests, Report& report) {
    // One failure per thing and problem, naming everyone who asks for it.
    struct Pending {
        ResourceKind Kind;
        std::string What;
        std::string Problem;
        std::vector<std::string> Who;
    };
    std::vector<Pending> pending;
    std::map<std::string, std::size_t> index;
    // Each distinct kind and name counts once toward the report's checked totals, whether or not
    // it has problems.
    std::set<std::pair<ResourceKind, std::wstring>> checked;
    for (const Request& request : requests) {
        std::wstring what = request.Name;
        // Emitters are named by file and emitter, "fx/a.pyro:Smoke", or "fx/a.pyro:(last emitter)"
        // when no name was given.
        if (request.Kind == ResourceKind::Emitter)
            what = request.EffectsFile + L":" + (request.Name.empty() ? L"(last emitter)" : request.Name);
        if (checked.insert({request.Kind, what}).second) report.Checked(request.Kind);
        for (const std::string& problem : Problems(request)) {
            // The key joins kind, name and problem with newlines, so requests sharing all three
            // merge into one failure; the map stores only positions, so failures keep their
            // first-seen order.
            const std::string key = std::string(KindName(request.Kind)) + "\n" + Narrow(what) + "\n" + problem;
            const auto found = index.find(key);
            if (found == index.end()) {
                index.emplace(key, pending.size());
                pending.push_back(Pending{request.Kind, Narrow(what), problem, {Narrow(request.Who)}});
            } else if (pending[found->second].Who.back() != Narrow(request.Who)) {
                pending[found->second].Who.push_back(Narrow(request.Who));
            }
        }
    }
    // Failures go out in first-seen order with the first requester named: three requesters read "A
    // and 2 more".
    for (const Pending& failure : pending) {
        std::string who = failure.Who.front();
        if (failure.Who.size() > 1) who += " and " + std::to_string(failure.Who.size() - 1) + " more";
        report.Fail(failure.Kind, failure.What, failure.Problem, who);
    }
    // Problems found while reading the sound archives come last, one failure each.
    for (const std::string& problem : m_sounds.Problems)
        report.Fail(ResourceKind::SoundEvent, "archive", problem, "the audio runtime");
}

} // namespace ContentCheck
