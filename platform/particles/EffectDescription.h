#pragma once
// What a ".pyro" effect file describes: its textures and its emitters, before any simulation.

#include <cstdint>
#include <string>
#include <vector>

namespace PyroParticles::impl {

struct Rgba {
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float a = 255.0f;
};

// A value with a symmetric random spread: Base ± Spread.
struct Ranged {
    float Base = 0.0f;
    float Spread = 0.0f;
};

struct TextureDescription {
    std::string Name;
    int Width = 0;
    int Height = 0;
    // Red, green, blue, alpha, rows from the top.
    std::vector<std::uint8_t> Pixels;
};

struct EmitterDescription {
    std::string Name;
    int Texture = -1; // index into the file's textures, -1: untextured
    std::uint32_t Seed = 1;
    float Rate = 0.0f;     // particles a second
    int Burst = 0;         // particles at the first emitting step
    float Delay = 0.0f;    // seconds before emission begins
    float Duration = 0.0f; // seconds of emission after the delay, 0 = endless
    Ranged Life{1.0f, 0.0f};
    Ranged Speed{0.0f, 0.0f};
    Ranged Angle{270.0f, 0.0f}; // degrees, 0 = +x, 90 = +y (down)
    float GravityX = 0.0f;
    float GravityY = 0.0f;
    float Radius = 0.0f; // particles start within this distance of the source
    float SizeStart = 8.0f;
    float SizeEnd = 8.0f;
    float SpinSpread = 0.0f; // degrees a second, ± spread
    Rgba ColorStart;
    Rgba ColorEnd;
    int BlendSource = 4;      // the host's numbering: source alpha
    int BlendDestination = 5; // inverse source alpha
    int MaxParticles = 256;
    bool FourthPositionFloat = false;
};

struct EffectDescription {
    std::vector<TextureDescription> Textures;
    std::vector<EmitterDescription> Emitters;
};

// Reads the text format; throws CPyroException naming the line on any fault.
EffectDescription ParseEffect(const std::string& text, const std::string& fileName);

// Pixels of a procedural texture of the given shape ("circle", "soft",
// "square", "ring", "star", "spark") and side; false for an unknown shape.
bool MakeShapeTexture(const std::string& shape, int size, TextureDescription& texture);

} // namespace PyroParticles::impl
