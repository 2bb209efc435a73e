#pragma once
// The references of the layouts: every T-object in xml/framework.xml and xml/project.xml, read with its type defaults.

#include "DataFolder.h"
#include "Request.h"

namespace vux {
class SettingsNode;
}

namespace ContentCheck {

// Walks both settings files. A group element named by a T-object type (other than a root's
// type defaults) creates one object per child, as the screens create them.
void CollectLayoutRequests(DataFolder& data, RequestList& out);

// The references of one T-object node of the given type, asked by `who`.
void CollectObjectRequests(const std::wstring& type, const vux::SettingsNode& node, const std::wstring& who,
                           RequestList& out);

// The start and stop events of a sound description node (layout sound, music, click sound).
void CollectSoundRequests(const vux::SettingsNode& node, const std::wstring& who, RequestList& out);

} // namespace ContentCheck
