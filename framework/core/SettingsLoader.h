#pragma once
// Loading settings nodes from the settings files "xml/<root>.xml": the path
// "project/Screens/City" is the element Screens/City below the root element
// "project". Every function has a form that takes the resource loader's cache
// cell and one that uses the resource loader singleton.

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"

namespace vux {

struct XmlResourceCacheRef;

// Throws resource-not-found for a missing file and "Cannot find XML node ..."
// for a missing element.
void LoadSettingsNode(XmlResourceCacheRef& cache, const std::wstring& path, RefCounterPtr<SettingsNode>& out);
RefCounterPtr<SettingsNode> LoadSettingsNode(const std::wstring& path);

// False for a missing file or element; a file that does not parse still throws.
bool TryLoadSettingsNode(XmlResourceCacheRef& cache, const std::wstring& path, RefCounterPtr<SettingsNode>& out);
bool TryLoadSettingsNode(const std::wstring& path, RefCounterPtr<SettingsNode>& out);

// The node at any settings path, or an empty node when it is missing.
RefCounterPtr<SettingsNode> GetSettingsRoot(XmlResourceCacheRef& cache, const std::wstring& path);
RefCounterPtr<SettingsNode> GetSettingsRoot(const std::wstring& path);
RefCounterPtr<SettingsNode> GetProjectSettings();
RefCounterPtr<SettingsNode> GetFrameworkSettings();

// A layout node: the element at `path` (required), then root/<type>, then
// framework/<type> unless the root is "framework"; absent defaults skipped.
void LoadLayoutNode(XmlResourceCacheRef& cache, const std::wstring& path, const std::wstring& typeName,
                    RefCounterPtr<SettingsNode>& out);
RefCounterPtr<SettingsNode> LoadLayoutNode(const std::wstring& path, const std::wstring& typeName);

// Appends the defaults of a T-object node whose path ends in <Type>/<Name>:
// the group's own <Type> child, root/<Type> and framework/<Type>.
void ApplyTypeDefaults(XmlResourceCacheRef& cache, SettingsNode& node);
void ApplyTypeDefaults(SettingsNode& node);

} // namespace vux
