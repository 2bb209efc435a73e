#pragma once
// Test data for archives: raw archives with patterned bytes, project XML, Ogg headers, packing

#include <cstdint>
#include <string>
#include <vector>

#include "files/TavPack.h"
#include "files/cTavFile.h"

namespace Kest::test {

// Header and directory as given, padded to fileSize with the byte pattern
// (position & 0xFF), so any read can be checked against its position.
std::string RawArchive(const std::vector<cTavFile::tEntry>& entries, std::size_t fileSize);

// A project document holding "Project Settings" and the given PropertySets.
std::string ProjectXml(const std::vector<std::string>& propertySets, const std::string& name = "Fixture");

// The master section and a one-shot "Click" loop box playing "click.ogg" on an "Sfx" channel; the extras go into
// the loop box's and its resource's property sets.
std::string ClickProject(const std::string& loopBoxExtra, const std::string& resourceExtra = "");

// The first page of an Ogg Vorbis stream, as far as the packer inspects it.
std::string OggHeader(std::uint32_t rate, std::uint8_t channels);

// Packs with the real packer; a validation error fails the calling test.
std::string PackOrFail(const std::string& archiveFileName, const std::string& projectXml,
                       const std::vector<TavPack::Resource>& resources = {});

} // namespace Kest::test
