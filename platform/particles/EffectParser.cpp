// Reads the ".pyro" text format (see README.md) into an effect description.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "EffectDescription.h"
#include "PyroParticles.h"

namespace PyroParticles::impl {

namespace {

// Both texture kinds accept sides of 1 to 1024, so the largest rgba texture needs 1024·1024·4 =
// 4194304 bytes of data.
constexpr int MaxTextureSide = 1024;
// Upper bound for both "burst" and "max".
constexpr int MaxParticlesLimit = 16384;

// The constructor breaks the text into tokenised content lines, and Parse then walks them. m_next
// is a cursor shared by Parse, ParseTexture, ReadHex and ParseEmitter. The last two move it
// forward to consume the lines after a keyword, so the keyword loop resumes past them. Every fault
// throws through Fail, so no partial description is ever returned.
class Parser {
public:
    // For example, "rate 20 # per second" becomes the tokens {"rate", "20"}. Blank and
    // comment-only lines are dropped, but they still count toward the line numbers that error
    // messages report.
    Parser(const std::string& text, const std::string& fileName) : m_fileName(fileName) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++m_lineNumber;
            const auto hash = line.find('#');
            // A '#' ends the line even inside a word, so "a#b" keeps only "a".
            if (hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> tokens;
            std::string word;
            while (words >> word) tokens.push_back(word);
            // Only non-empty lines are kept, so every stored Line has a Tokens[0], which the
            // keyword and key lookups read without checking.
            if (!tokens.empty()) m_lines.push_back({m_lineNumber, std::move(tokens)});
        }
    }

    EffectDescription Parse() {
        if (m_lines.empty()) Fail(0, "the file is empty");
        const Line& header = m_lines[0];
        if (header.Tokens.size() != 2 || header.Tokens[0] != "pyro" || header.Tokens[1] != "1")
            Fail(header.Number, "the file does not begin with \"pyro 1\"");
        // Lines taken by a texture's pixel data or an emitter block are consumed through m_next
        // before this loop sees them.
        m_next = 1;
        while (m_next < m_lines.size()) {
            const Line& line = m_lines[m_next++];
            const std::string& keyword = line.Tokens[0];
            if (keyword == "texture")
                ParseTexture(line);
            else if (keyword == "emitter")
                ParseEmitter(line);
            else
                Fail(line.Number, "unknown keyword \"" + keyword + "\"");
        }
        // After the constructor, m_lineNumber is the count of every line read, blank ones
        // included, so this fault names the last line of the text.
        if (m_effect.Emitters.empty()) Fail(m_lineNumber, "the file has no emitter");
        return std::move(m_effect);
    }

private:
    struct Line {
        int Number = 0;
        std::vector<std::string> Tokens;
    };

    // Every message names the file and a line, and the function never returns.
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw CPyroException("Effect file \"" + m_fileName + "\", line " + std::to_string(line) + ": " + what + ".");
    }

    // The whole token must parse as a number: nothing may trail it, errno must not report a range
    // error, and the value must be finite. Then it must lie within low .. high inclusive. For
    // example, "12abc" fails on its trailing text, "1e400" on ERANGE, and "nan" or "inf" on
    // isfinite. errno is reset first because strtod only sets it on error.
    float Number(const Line& line, std::size_t index, float low, float high) const {
        if (index >= line.Tokens.size()) Fail(line.Number, "\"" + line.Tokens[0] + "\" lacks a value");
        const std::string& token = line.Tokens[index];
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(token.c_str(), &end);
        if (end == token.c_str() || *end != '\0' || errno != 0 || !std::isfinite(value))
            Fail(line.Number, "\"" + token + "\" is not a number");
        if (value < static_cast<double>(low) || value > static_cast<double>(high))
            Fail(line.Number, "\"" + token + "\" lies outside " + Format(low) + " .. " + Format(high));
        return static_cast<float>(value);
    }

    // A whole number read as an integer, so that every value of low .. high
    // is taken exactly and nothing beyond it reaches a cast.
    long long WholeNumber(const Line& line, std::size_t index, long long low, long long high) const {
        if (index >= line.Tokens.size()) Fail(line.Number, "\"" + line.Tokens[0] + "\" lacks a value");
        const std::string& token = line.Tokens[index];
        // An optional sign followed only by digits counts as a whole number. "+7" passes; "-"
        // alone has no digits.
        const std::size_t digitsAt = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
        const bool digits =
            token.size() > digitsAt && token.find_first_not_of("0123456789", digitsAt) == std::string::npos;
        // This branch always fails; it only picks the message. "2.5" or "1e3" parse as numbers and
        // get "not a whole number", while "x" gets "not a number".
        if (!digits) {
            char* end = nullptr;
            const double value = std::strtod(token.c_str(), &end);
            if (end == token.c_str() || *end != '\0' || !std::isfinite(value))
                Fail(line.Number, "\"" + token + "\" is not a number");
            Fail(line.Number, "\"" + token + "\" is not a whole number");
        }
        errno = 0;
        const long long value = std::strtoll(token.c_str(), nullptr, 10);
        // ERANGE covers values beyond long long. A value inside that range but outside low ..
        // high, such as the seed "4294967296", gets the same message.
        if (errno == ERANGE || value < low || value > high)
            Fail(line.Number, "\"" + token + "\" lies outside " + std::to_string(low) + " .. " + std::to_string(high));
        return value;
    }

    // low and high are ints, so the checked value always fits the cast.
    int Integer(const Line& line, std::size_t index, int low, int high) const {
        return static_cast<int>(WholeNumber(line, index, low, high));
    }

    // Uses the stream's default precision of 6, so the bound 1e6 appears in messages as "1e+06".
    static std::string Format(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    void Arity(const Line& line, std::size_t low, std::size_t high) const {
        // Counts the values after the keyword; Tokens is never empty, so the subtraction cannot
        // wrap.
        const std::size_t values = line.Tokens.size() - 1;
        if (values < low || values > high)
            Fail(line.Number, "\"" + line.Tokens[0] + "\" takes " + std::to_string(low) +
                                  (low == high ? "" : " to " + std::to_string(high)) + " values");
    }

    // Only textures already pushed are searched, so a texture must appear in the file before an
    // emitter that names it. Returns −1 when none matches.
    int FindTexture(const std::string& name) const {
        for (std::size_t i = 0; i < m_effect.Textures.size(); ++i)
            if (m_effect.Textures[i].Name == name) return static_cast<int>(i);
        return -1;
    }

    void ParseTexture(const Line& line) {
        if (line.Tokens.size() < 3) Fail(line.Number, "\"texture\" needs a name and a kind");
        TextureDescription texture;
        texture.Name = line.Tokens[1];
        // Duplicate names are rejected, so FindTexture's first match is the only one.
        if (FindTexture(texture.Name) >= 0) Fail(line.Number, "texture \"" + texture.Name + "\" is defined twice");
        const std::string& kind = line.Tokens[2];
        if (kind == "shape") {
            if (line.Tokens.size() != 5) Fail(line.Number, "\"texture ... shape\" takes a shape and a size");
            const int size = Integer(line, 4, 1, MaxTextureSide);
            if (!MakeShapeTexture(line.Tokens[3], size, texture))
                Fail(line.Number, "unknown shape \"" + line.Tokens[3] + "\"");
        } else if (kind == "rgba") {
            if (line.Tokens.size() < 5) Fail(line.Number, "\"texture ... rgba\" takes a width and a height");
            texture.Width = Integer(line, 3, 1, MaxTextureSide);
            texture.Height = Integer(line, 4, 1, MaxTextureSide);
            // For example, a 2x2 texture wants 16 bytes, which is 32 hexadecimal digits.
            const std::size_t wanted =
                static_cast<std::size_t>(texture.Width) * static_cast<std::size_t>(texture.Height) * 4u;
            ReadHex(line, 5, wanted, texture.Pixels);
        } else {
            Fail(line.Number, "unknown texture kind \"" + kind + "\"");
        }
        m_effect.Textures.push_back(std::move(texture));
    }

    // Hexadecimal bytes from the rest of the line and the lines after it,
    // until `wanted` bytes have been read.
    void ReadHex(const Line& first, std::size_t firstToken, std::size_t wanted, std::vector<std::uint8_t>& out) {
        // Reads hexadecimal bytes two digits at a time, crossing onto following content lines
        // through m_next until wanted bytes are in. Each token must hold whole bytes, and any
        // digit beyond wanted fails. With wanted 4, "0A0B0C0D" ends the data exactly, while
        // "0A0B0C0D0E" fails on its fifth pair.
        out.reserve(wanted);
        const Line* line = &first;
        std::size_t token = firstToken;
        while (out.size() < wanted) {
            if (token >= line->Tokens.size()) {
                // Reported at the last line read, where the data ran out.
                if (m_next >= m_lines.size()) Fail(line->Number, "the pixel data ends early");
                line = &m_lines[m_next++];
                token = 0;
                continue;
            }
            const std::string& text = line->Tokens[token++];
            if (text.size() % 2 != 0) Fail(line->Number, "\"" + text + "\" is not whole hexadecimal bytes");
            for (std::size_t i = 0; i < text.size(); i += 2) {
                const int high = HexDigit(text[i]);
                const int low = HexDigit(text[i + 1]);
                if (high < 0 || low < 0) Fail(line->Number, "\"" + text + "\" is not hexadecimal");
                if (out.size() == wanted) Fail(line->Number, "more pixel data than the size needs");
                out.push_back(static_cast<std::uint8_t>(high * 16 + low));
            }
        }
        // Only the line where the data ends is checked for leftovers. Lines after it return to the
        // keyword loop.
        if (token < line->Tokens.size()) Fail(line->Number, "more pixel data than the size needs");
    }

    // Accepts upper- and lower-case digits; −1 marks anything else.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void ParseRanged(const Line& line, Ranged& value, float low, float high) {
        Arity(line, 1, 2);
        value.Base = Number(line, 1, low, high);
        // The spread may reach the full width of the range, so "angle" allows up to 720 for a
        // range of −360 .. 360.
        value.Spread = line.Tokens.size() > 2 ? Number(line, 2, 0.0f, high - low) : 0.0f;
    }

    void ParseColor(const Line& line, Rgba& color) {
        // Values start at token 2 because token 1 is "start" or "end". Arity has already ensured
        // that all four are present.
        color.r = Number(line, 2, 0.0f, 255.0f);
        color.g = Number(line, 3, 0.0f, 255.0f);
        color.b = Number(line, 4, 0.0f, 255.0f);
        color.a = Number(line, 5, 0.0f, 255.0f);
    }

    // An emitter block is a header line with one name, then one key per line, then "end". Keys may
    // repeat, and the last one wins. A missing "end" is reported at the header line.
    void ParseEmitter(const Line& header) {
        if (header.Tokens.size() != 2) Fail(header.Number, "\"emitter\" takes one name");
        EmitterDescription emitter;
        emitter.Name = header.Tokens[1];
        for (const EmitterDescription& other : m_effect.Emitters)
            if (other.Name == emitter.Name) Fail(header.Number, "emitter \"" + emitter.Name + "\" is defined twice");
        // Bound for most values, and the source of "1e+06" in range messages.
        constexpr float Big = 1.0e6f;
        for (;;) {
            if (m_next >= m_lines.size()) Fail(header.Number, "emitter \"" + emitter.Name + "\" lacks its \"end\"");
            const Line& line = m_lines[m_next++];
            const std::string& key = line.Tokens[0];
            if (key == "end") {
                Arity(line, 0, 0);
                break;
            }
            if (key == "texture") {
                Arity(line, 1, 1);
                emitter.Texture = FindTexture(line.Tokens[1]);
                if (emitter.Texture < 0) Fail(line.Number, "no texture \"" + line.Tokens[1] + "\" before this line");
            } else if (key == "seed") {
                Arity(line, 1, 1);
                // The full 32-bit range is read as long long, so every accepted value converts
                // exactly.
                emitter.Seed = static_cast<std::uint32_t>(WholeNumber(line, 1, 0, 4294967295LL));
            } else if (key == "rate") {
                Arity(line, 1, 1);
                emitter.Rate = Number(line, 1, 0.0f, Big);
            } else if (key == "burst") {
                Arity(line, 1, 1);
                emitter.Burst = Integer(line, 1, 0, MaxParticlesLimit);
            } else if (key == "delay") {
                Arity(line, 1, 1);
                emitter.Delay = Number(line, 1, 0.0f, Big);
            } else if (key == "duration") {
                Arity(line, 1, 1);
                emitter.Duration = Number(line, 1, 0.0f, Big);
            } else if (key == "life") {
                ParseRanged(line, emitter.Life, 0.001f, Big);
            } else if (key == "speed") {
                ParseRanged(line, emitter.Speed, -Big, Big);
            } else if (key == "angle") {
                ParseRanged(line, emitter.Angle, -360.0f, 360.0f);
            } else if (key == "gravity") {
                Arity(line, 2, 2);
                emitter.GravityX = Number(line, 1, -Big, Big);
                emitter.GravityY = Number(line, 2, -Big, Big);
            } else if (key == "radius") {
                Arity(line, 1, 1);
                emitter.Radius = Number(line, 1, 0.0f, Big);
            } else if (key == "size") {
                Arity(line, 1, 2);
                emitter.SizeStart = Number(line, 1, 0.0f, Big);
                // A single value keeps the size constant over a particle's life.
                emitter.SizeEnd = line.Tokens.size() > 2 ? Number(line, 2, 0.0f, Big) : emitter.SizeStart;
            } else if (key == "spin") {
                Arity(line, 1, 1);
                emitter.SpinSpread = Number(line, 1, 0.0f, Big);
            } else if (key == "color") {
                Arity(line, 5, 5);
                if (line.Tokens[1] == "start")
                    ParseColor(line, emitter.ColorStart);
                else if (line.Tokens[1] == "end")
                    ParseColor(line, emitter.ColorEnd);
                else
                    Fail(line.Number, "\"color\" is followed by \"start\" or \"end\"");
            } else if (key == "blend") {
                Arity(line, 2, 2);
                // Blend factors are the host's numbers; only the 0 .. 255 range is checked here.
                emitter.BlendSource = Integer(line, 1, 0, 255);
                emitter.BlendDestination = Integer(line, 2, 0, 255);
            } else if (key == "max") {
                Arity(line, 1, 1);
                emitter.MaxParticles = Integer(line, 1, 1, MaxParticlesLimit);
            } else if (key == "position4") {
                Arity(line, 1, 1);
                emitter.FourthPositionFloat = Integer(line, 1, 0, 1) != 0;
            } else {
                // Any unrecognised key fails, including "texture" with the wrong arity caught
                // above, or an "emitter" line left inside a block that lacks its "end".
                Fail(line.Number, "unknown emitter key \"" + key + "\"");
            }
        }
        m_effect.Emitters.push_back(std::move(emitter));
    }

    std::string m_fileName;
    std::vector<Line> m_lines;
    // Index of the next unread entry in m_lines.
    std::size_t m_next = 0;
    // After the constructor, this holds the count of every text line read.
    int m_lineNumber = 0;
    EffectDescription m_effect;
};

} // namespace

EffectDescription ParseEffect(const std::string& text, const std::string& fileName) {
    // Each Parser is used for one Parse, which moves its description out.
    return Parser(text, fileName).Parse();
}

} // namespace PyroParticles::impl
